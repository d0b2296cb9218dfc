#pragma once
// The binary object format [MS-NRBF]: a writer for the records a flat class object needs, and
// a reader for a stream whose root is one class object with string and primitive members.
//
// The reader is for files from disk, which may be damaged: every read is bounds-checked, a
// length prefix larger than the bytes left is damage, and nothing is allocated beyond the size
// of the input. Damage or an unsupported construct yields no object, never a crash.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace Nrbf {

enum class RecordType : quint8 {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
};

enum class BinaryType : quint8 {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : quint8 {
    None = 0, // not a primitive member
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// Appends records to a byte array. Integers are little-endian; strings are UTF-8 with the
// 7-bit variable-length prefix.
class Writer {
public:
    struct MemberSpec {
        QString name;
        BinaryType type = BinaryType::String;
        PrimitiveType primitive = PrimitiveType::None; // for BinaryType::Primitive
    };

    void Header(qint32 rootId, qint32 headerId);
    void Library(qint32 libraryId, QStringView name);
    void ClassWithMembersAndTypes(qint32 objectId, QStringView className,
                                  const QList<MemberSpec>& members, qint32 libraryId);
    void String(qint32 objectId, QStringView value);
    void Null();
    void Boolean(bool value);
    void MessageEnd();

    const QByteArray& Bytes() const { return m_out; }

private:
    void Byte(quint8 value);
    void Int32(qint32 value);
    void LengthPrefixed(QStringView text);

    QByteArray m_out;
};

// One member value of a decoded object.
struct Value {
    enum class Kind {
        Null,
        Text,
        Boolean,
        Other
    };
    Kind kind = Kind::Null;
    QString text;
    bool boolean = false;
};

struct Member {
    QString name;
    Value value;
};

struct ClassObject {
    QString className;
    QList<Member> members;

    // The member with this name, or null when the object has none.
    const Value* Find(QStringView name) const;
};

// Reads the root class object of a stream: header, libraries, the root's class record with its
// member values (strings inline, by reference to a string record elsewhere in the stream, or
// null; primitives of fixed size), up to the message end. Bytes after the message end are
// ignored. Returns nothing for damaged input and for nested objects or arrays.
std::optional<ClassObject> ReadRootClass(QByteArrayView bytes);

} // namespace Nrbf
