/*
 * Writes and reads a binary record stream that holds one flat object: a class record with named
 * members, whose values are primitives, strings or nulls. Writer appends each piece to its buffer
 * in the order of the calls and checks nothing, so the caller must produce a valid sequence:
 * header, library, class record, member values, end. Reading starts at ReadRootClass, which runs a
 * Reader over a bounds-checked Cursor; string references are collected on the way and filled in
 * once the end record is met. Anything malformed makes the whole read fail, so no partial object
 * is returned.
 */
#include "shell/storage/nrbf.h"

#include <QHash>
#include <QStringDecoder>
#include <QtEndian>

namespace Nrbf {

// ---- writing ----

void Writer::Byte(quint8 value)
{
    m_out.append(char(value));
}

// The byte order is fixed to little-endian whatever the host uses, matching Cursor::Int32.
void Writer::Int32(qint32 value)
{
    char le[4];
    qToLittleEndian(value, le);
    m_out.append(le, 4);
}

void Writer::LengthPrefixed(QStringView text)
{
    // The prefix counts UTF-8 bytes, not QChars, so the text has to be converted before its length
    // is taken.
    const QByteArray utf8 = text.toUtf8();
    // Seven bits per byte, low bits first; the high bit says another byte follows.
    quint32 length = quint32(utf8.size());
    // A length of 300 gives 0xAC (the low seven bits, 0x2C, plus the high bit) and then 0x02. The
    // test comes last so that an empty text still writes its single zero byte.
    do {
        quint8 part = length & 0x7f;
        length >>= 7;
        if (length)
            part |= 0x80;
        Byte(part);
    } while (length);
    m_out.append(utf8);
}

// The rootId must be the objectId later given to ClassWithMembersAndTypes, as the reader refuses a
// class record with another id.
void Writer::Header(qint32 rootId, qint32 headerId)
{
    Byte(quint8(RecordType::SerializedStreamHeader));
    Int32(rootId);
    Int32(headerId);
    Int32(1); // major version
    Int32(0); // minor version
}

void Writer::Library(qint32 libraryId, QStringView name)
{
    Byte(quint8(RecordType::BinaryLibrary));
    Int32(libraryId);
    LengthPrefixed(name);
}

// Writes only the description of the object. The values must follow at once, one per member and in
// the order of the list: a primitive as its bare bytes, anything else as a record of its own, such
// as String() or Null().
void Writer::ClassWithMembersAndTypes(qint32 objectId, QStringView className,
                                      const QList<MemberSpec>& members, qint32 libraryId)
{
    Byte(quint8(RecordType::ClassWithMembersAndTypes));
    Int32(objectId);
    LengthPrefixed(className);
    Int32(qint32(members.size()));
    for (const MemberSpec& m : members)
        LengthPrefixed(m.name);
    for (const MemberSpec& m : members)
        Byte(quint8(m.type));
    // The primitive codes form a third run after all names and all types; members of other types
    // add nothing to it, so the run can be shorter than the member list.
    for (const MemberSpec& m : members) {
        if (m.type == BinaryType::Primitive || m.type == BinaryType::PrimitiveArray)
            Byte(quint8(m.primitive));
    }
    Int32(libraryId);
}

void Writer::String(qint32 objectId, QStringView value)
{
    Byte(quint8(RecordType::BinaryObjectString));
    Int32(objectId);
    LengthPrefixed(value);
}

void Writer::Null()
{
    Byte(quint8(RecordType::ObjectNull));
}

// No record type goes in front: the class record has already declared the member as a primitive,
// and the reader takes the byte directly.
void Writer::Boolean(bool value)
{
    Byte(value ? 1 : 0);
}

// The reader accepts a stream only on reaching this record; input that just stops is treated as
// damaged.
void Writer::MessageEnd()
{
    Byte(quint8(RecordType::MessageEnd));
}

// ---- reading ----

const Value* ClassObject::Find(QStringView name) const
{
    // The match is case-sensitive and the first of several equal names wins. The returned pointer
    // leads into members, so it lasts only as long as that list is left unchanged.
    for (const Member& m : members) {
        if (m.name == name)
            return &m.value;
    }
    return nullptr;
}

namespace {

// A bounds-checked read position. Every read fails instead of passing the end.
class Cursor {
public:
    // Only a view is kept, so the bytes must outlive the cursor.
    explicit Cursor(QByteArrayView bytes) : m_bytes(bytes) {}

    qsizetype Remaining() const { return m_bytes.size() - m_pos; }

    bool Byte(quint8& out)
    {
        if (Remaining() < 1)
            return false;
        out = quint8(m_bytes[m_pos++]);
        return true;
    }

    bool Int32(qint32& out)
    {
        if (Remaining() < 4)
            return false;
        out = qFromLittleEndian<qint32>(m_bytes.data() + m_pos);
        m_pos += 4;
        return true;
    }

    bool Skip(qsizetype count)
    {
        if (count < 0 || Remaining() < count)
            return false;
        m_pos += count;
        return true;
    }

    // A length-prefixed UTF-8 string. The prefix has at most five bytes and must not announce
    // more bytes than are left; the text must be valid UTF-8.
    bool Text(QString& out)
    {
        quint32 length = 0;
        for (int i = 0;; ++i) {
            quint8 part;
            if (i == 5 || !Byte(part))
                return false;
            // Four bytes have supplied 28 bits, so the fifth may add three more. The mask also
            // covers its high bit, which refuses a sixth byte.
            if (i == 4 && (part & 0xf8))
                return false; // beyond the 31-bit range
            length |= quint32(part & 0x7f) << (7 * i);
            if (!(part & 0x80))
                break;
        }
        if (qsizetype(length) > Remaining())
            return false;
        // Stateless makes a character cut off at the end of the text an error instead of holding
        // it back for a further call.
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        out = decode(m_bytes.sliced(m_pos, length));
        if (decode.hasError())
            return false;
        m_pos += length;
        return true;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// Bytes of a primitive value of fixed size; 0 for types read otherwise or not at all.
int FixedSize(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        return 8;
    default:
        return 0;
    }
}

// Only a Boolean keeps its value. Other primitives are merely stepped over and marked Other,
// because the position must be right for the member that follows.
bool ReadPrimitive(Cursor& in, PrimitiveType type, Value& out)
{
    if (type == PrimitiveType::Boolean) {
        quint8 b;
        if (!in.Byte(b) || b > 1)
            return false;
        out.kind = Value::Kind::Boolean;
        out.boolean = b == 1;
        return true;
    }
    out.kind = Value::Kind::Other;
    if (type == PrimitiveType::Decimal) {
        QString ignored;
        return in.Text(ignored);
    }
    const int size = FixedSize(type);
    return size > 0 && in.Skip(size); // Char (variable UTF-8) and unknown codes are refused
}

struct Reader {
    Cursor in;
    qint32 rootId = 0;
    std::optional<ClassObject> root;
    QHash<qint32, QString> strings;                 // string records by object id
    QList<std::pair<qsizetype, qint32>> references; // (member index, referenced object id)

    explicit Reader(QByteArrayView bytes) : in(bytes) {}

    bool ReadClass(bool withLibrary)
    {
        qint32 objectId, count;
        ClassObject object;
        if (!in.Int32(objectId) || !in.Text(object.className) || !in.Int32(count))
            return false;
        // Each member needs at least two bytes (a name prefix and a type), so a count beyond
        // the input is damage rather than a reason to allocate.
        if (count < 0 || count > in.Remaining() / 2 || objectId != rootId || root)
            return false;
        object.members.resize(count);
        for (Member& m : object.members) {
            if (!in.Text(m.name))
                return false;
        }
        QList<BinaryType> types(count);
        for (BinaryType& t : types) {
            quint8 b;
            // An unknown type is refused before the cast: the size of its extra data, and so the
            // place of everything after it, could not be known.
            if (!in.Byte(b) || b > quint8(BinaryType::PrimitiveArray))
                return false;
            t = BinaryType(b);
        }
        QList<PrimitiveType> primitives(count, PrimitiveType::None);
        // Names and library ids of class-typed members are read only to move past them; the
        // primitive codes are kept for reading the values below.
        for (qsizetype i = 0; i < count; ++i) {
            quint8 b;
            qint32 library;
            QString name;
            switch (types[i]) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!in.Byte(b))
                    return false;
                primitives[i] = PrimitiveType(b);
                break;
            case BinaryType::SystemClass:
                if (!in.Text(name))
                    return false;
                break;
            case BinaryType::Class:
                if (!in.Text(name) || !in.Int32(library))
                    return false;
                break;
            default:
                break;
            }
        }
        if (withLibrary) {
            qint32 library;
            if (!in.Int32(library))
                return false;
        }

        // With members 2, 3 and 4 null, one record with n = 3 is read at member 2; nullsLeft
        // becomes 2, and members 3 and 4 use it up without reading a byte.
        qint64 nullsLeft = 0; // from an ObjectNullMultiple record covering several members
        for (qsizetype i = 0; i < count; ++i) {
            Value& v = object.members[i].value;
            // A primitive has no record byte and cannot be null, so a run of nulls reaching one
            // means damage.
            if (types[i] == BinaryType::Primitive) {
                if (nullsLeft > 0 || !ReadPrimitive(in, primitives[i], v))
                    return false;
                continue;
            }
            if (nullsLeft > 0) {
                --nullsLeft;
                continue; // stays Null
            }
            quint8 record;
            if (!in.Byte(record))
                return false;
            switch (RecordType(record)) {
            case RecordType::BinaryObjectString: {
                qint32 id;
                if (!in.Int32(id) || !in.Text(v.text))
                    return false;
                v.kind = Value::Kind::Text;
                // Kept by id as well, since another member holding the same string may be written
                // as a reference to it.
                strings.insert(id, v.text);
                break;
            }
            case RecordType::MemberReference: {
                qint32 id;
                if (!in.Int32(id))
                    return false;
                // The string may come later in the stream, so the member stays Null until
                // ResolveReferences().
                references.append({i, id});
                break;
            }
            case RecordType::ObjectNull:
                break;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                qint32 n;
                quint8 small;
                if (RecordType(record) == RecordType::ObjectNullMultiple256) {
                    if (!in.Byte(small))
                        return false;
                    n = small;
                } else if (!in.Int32(n)) {
                    return false;
                }
                // A run may not pass the last member: at member 3 of 5, n can be 1 or 2.
                if (n < 1 || n > count - i)
                    return false;
                nullsLeft = n - 1;
                break;
            }
            default:
                return false; // nested objects and arrays are not part of a flat record
            }
        }
        if (nullsLeft > 0)
            return false;
        // Set only after the last value has been read; from then on a second class record is
        // refused.
        root = std::move(object);
        return true;
    }

    bool Read()
    {
        quint8 type;
        qint32 headerId, major, minor;
        if (!in.Byte(type) || type != quint8(RecordType::SerializedStreamHeader)
            || !in.Int32(rootId) || !in.Int32(headerId) || !in.Int32(major) || !in.Int32(minor)
            || major != 1 || minor != 0)
            return false;
        // Each turn takes one top-level record. Member values never appear here, because ReadClass
        // consumes them itself.
        for (;;) {
            if (!in.Byte(type))
                return false;
            switch (RecordType(type)) {
            case RecordType::BinaryLibrary: {
                qint32 id;
                QString name; // the code module's name plays no part in reading
                if (!in.Int32(id) || !in.Text(name))
                    return false;
                break;
            }
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::SystemClassWithMembersAndTypes:
                if (!ReadClass(RecordType(type) == RecordType::ClassWithMembersAndTypes))
                    return false;
                break;
            case RecordType::BinaryObjectString: {
                // A string the root refers to, written after the root's own record.
                qint32 id;
                QString text;
                if (!in.Int32(id) || !in.Text(text))
                    return false;
                strings.insert(id, text);
                break;
            }
            case RecordType::MessageEnd:
                // The root is tested first because ResolveReferences() dereferences it. Bytes
                // after the end record are not looked at.
                return root.has_value() && ResolveReferences();
            default:
                return false;
            }
        }
    }

    // Runs after all records, when every string id is known. A reference to an id that belongs to
    // no string fails the whole read.
    bool ResolveReferences()
    {
        for (const auto& [index, id] : references) {
            const auto it = strings.constFind(id);
            if (it == strings.constEnd())
                return false;
            Value& v = root->members[index].value;
            v.kind = Value::Kind::Text;
            v.text = *it;
        }
        return true;
    }
};

} // namespace

// The result holds its own copies of the texts, so the input may be released afterwards. Empty
// input gives nullopt, as there is no header to read.
std::optional<ClassObject> ReadRootClass(QByteArrayView bytes)
{
    Reader reader(bytes);
    if (!reader.Read())
        return std::nullopt;
    return std::move(reader.root);
}

} // namespace Nrbf
