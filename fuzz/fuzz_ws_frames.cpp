// Feeds arbitrary bytes to the WebSocket layer's readers: the handshake answer and the frame
// reader, the bytes split in pieces whose sizes the input's first byte picks. No input may crash,
// leak or run into undefined behaviour; an accepted answer's header must lie inside the input; the
// reader, once failed, reads nothing more and says why; every text message it hands over is UTF-8;
// and splitting the bytes differently never changes what is read.
#include "net/socketio/ws_frame.h"

#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

struct Outcome {
    QList<QPair<int, QByteArray>> messages;
    bool failed = false;
    quint16 code = 0;
};

Outcome Read(QByteArrayView bytes, qsizetype step)
{
    sio::ws::FrameReader reader(4096);
    Outcome outcome;
    sio::ws::FrameReader::Message m;
    for (qsizetype at = 0; at < bytes.size() && !reader.failed(); at += step) {
        reader.append(bytes.sliced(at, std::min(step, bytes.size() - at)));
        while (reader.next(m)) {
            if (m.opcode == sio::ws::Opcode::Text)
                Check(sio::ws::IsValidUtf8(m.payload));
            outcome.messages.append({int(m.opcode), m.payload});
        }
    }
    outcome.failed = reader.failed();
    if (reader.failed()) {
        Check(!reader.error().text.isEmpty());
        outcome.code = reader.error().closeCode;
        Check(!reader.next(m));
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const QByteArray key = "dGhlIHNhbXBsZSBub25jZQ==";
    const sio::ws::HandshakeAnswer answer = sio::ws::ReadHandshakeAnswer(bytes, key);
    if (answer.status == sio::ws::HandshakeAnswer::Status::Accepted)
        Check(answer.headerBytes > 0 && answer.headerBytes <= bytes.size());
    else if (answer.status == sio::ws::HandshakeAnswer::Status::Refused)
        Check(!answer.error.isEmpty());

    if (bytes.isEmpty())
        return 0;
    const qsizetype step = 1 + uchar(bytes[0]) % 17;
    const QByteArrayView frames = bytes.sliced(1);
    const Outcome whole = Read(frames, qMax<qsizetype>(1, frames.size()));
    const Outcome pieces = Read(frames, step);
    Check(whole.failed == pieces.failed && whole.code == pieces.code);
    Check(whole.messages == pieces.messages);
    return 0;
}
