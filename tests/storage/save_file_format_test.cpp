// The save file's bytes: the exact records written, and how the reader copes with other
// writers' files and with damage.
#include "shell/storage/nrbf.h"
#include "shell/storage/save_file.h"
#include "storage_support.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Header, library and class records, the same for every record.
QByteArray Preamble()
{
    // Numbers are four bytes, low byte first, so 02000000 is 2, and a name follows its length: 0d
    // is 13 for "LocalSaveData". Object 1 and library 2 are taken here, which is why the strings
    // in the cases below are numbered from 3.
    return Hex("00 01000000 ffffffff 01000000 00000000") // header: root 1, header -1, v1.0
           + Hex("0c 02000000 40")                       // library 2, name of 64 bytes
           + "Quillmark, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"
           + Hex("05 01000000 0d") + "LocalSaveData" // class record, object 1
           + Hex("03000000")                         // three members
           + Hex("08") + "Username" + Hex("08") + "password" + Hex("0c") + "isRememberMe"
           + Hex("01 01 00")  // String, String, Primitive
           + Hex("01")        // Boolean
           + Hex("02000000"); // library id
}

// One record and the bytes that must follow Preamble() for it, in the order user name, password,
// flag, end byte 0b. A text is 06, its id, a length and UTF-8 bytes; a null text is the single
// byte 0a.
struct BytesCase {
    const char* name;
    LocalSaveData record;
    QByteArray values; // the member values and the message end
};

// The expected bytes are written by hand and serve both directions: Encode must produce them, and
// Decode is fed them instead of Encode's output. A mistake made alike in writer and reader
// therefore still shows.
TEST(SaveFileFormat, WritesExactRecordsAndReadsThemBack)
{
    // The length counts UTF-8 bytes, not characters: the six letters of the third name take 07
    // because the u-umlaut is c3 bc. An empty text is still a string record with length 00 and its
    // own id, while a null uses up no id, so in the last case the password gets 3.
    const BytesCase cases[] = {
        {"both texts", {QStringLiteral("alice"), QStringLiteral("pw"), false}, Hex("06 03000000 05") + "alice" + Hex("06 04000000 02") + "pw" + Hex("00 0b")},
        {"nulls", {std::nullopt, std::nullopt, false}, Hex("0a 0a 00 0b")},
        {"remember me, UTF-8 name, empty password",
         {QStringLiteral(u"j\u00fcrgen"), QString(QLatin1StringView("")), true},
         Hex("06 03000000 07 6a c3bc 72 67 65 6e  06 04000000 00  01 0b")},
        {"null name takes no id", {std::nullopt, QStringLiteral("x"), true}, Hex("0a 06 03000000 01") + "x" + Hex("01 0b")},
    };
    for (const BytesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray expected = Preamble() + c.values;
        EXPECT_EQ(c.record.Encode().toHex(' '), expected.toHex(' '));
        const std::optional<LocalSaveData> read = LocalSaveData::Decode(expected);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, c.record);
    }
}

// A length is stored seven bits at a time, lowest first, with the top bit set while more bytes
// follow. 127 still fits in 7f; 128 needs 80 01. 20000 is 32 + 28 * 128 + 1 * 16384, which gives
// a0 9c 01.
TEST(SaveFileFormat, LongTextsUseMultiByteLengthPrefixes)
{
    struct Case {
        int length;
        const char* prefix;
    };
    for (const Case& c : {Case{127, "7f"}, Case{128, "8001"}, Case{200, "c801"}, Case{20000, "a09c01"}}) {
        SCOPED_TRACE(c.length);
        const LocalSaveData record{QString(c.length, QLatin1Char('a')), std::nullopt, false};
        const QByteArray bytes = record.Encode();
        EXPECT_TRUE(bytes.contains(Hex("06 03000000") + Hex(c.prefix) + "aaaa"));
        EXPECT_EQ(LocalSaveData::Decode(bytes), record);
    }
}

// Streams another writer may produce: the reader goes by member name and follows references.
TEST(SaveFileFormat, ReadsMembersByNameWhateverTheWriter)
{
    using Nrbf::BinaryType;
    using Nrbf::PrimitiveType;
    const Nrbf::Writer::MemberSpec user{QStringLiteral("Username"), BinaryType::String};
    const Nrbf::Writer::MemberSpec pass{QStringLiteral("password"), BinaryType::String};
    const Nrbf::Writer::MemberSpec remember{QStringLiteral("isRememberMe"), BinaryType::Primitive,
                                            PrimitiveType::Boolean};
    const Nrbf::Writer::MemberSpec extra{QStringLiteral("level"), BinaryType::Primitive,
                                         PrimitiveType::Int32};

    // Members in another order, another library name, an extra member.
    Nrbf::Writer reordered;
    // The header names object 1 as the root, so the class record below has to carry id 1 as well;
    // a mismatch is refused, as the damaged streams show.
    reordered.Header(1, -1);
    reordered.Library(2, u"SomeOtherGame, Version=3.1.0.0, Culture=neutral, PublicKeyToken=null");
    reordered.ClassWithMembersAndTypes(1, u"LocalSaveData", {remember, extra, pass, user}, 2);
    reordered.Boolean(true);
    // The value of "level", 2a or 42, is put in as raw bytes between two writers' output. Values
    // must follow the order of the member list above: true, 42, "pw", "zed".
    QByteArray withInt = reordered.Bytes() + Hex("2a000000");
    Nrbf::Writer tail;
    tail.String(3, u"pw");
    tail.String(4, u"zed");
    tail.MessageEnd();
    withInt += tail.Bytes();
    EXPECT_EQ(LocalSaveData::Decode(withInt),
              (LocalSaveData{QStringLiteral("zed"), QStringLiteral("pw"), true}));

    // The same string object for both texts: the second member refers to the first.
    const QByteArray shared = Preamble() + Hex("06 03000000 00  09 03000000  00 0b");
    // Both texts must come back as present but empty, not as std::nullopt: a reference takes on
    // the value of the string it points to.
    EXPECT_EQ(LocalSaveData::Decode(shared),
              (LocalSaveData{QString(QLatin1StringView("")), QString(QLatin1StringView("")), false}));

    // A reference to a string record written after the class record.
    const QByteArray forward = Preamble() + Hex("09 05000000  0a  01  06 05000000 03") + "bob" + Hex("0b");
    // The user name points to object 5, which appears only after the flag, so the reader can't
    // settle it until it has read past the class record's own values.
    EXPECT_EQ(LocalSaveData::Decode(forward), (LocalSaveData{QStringLiteral("bob"), std::nullopt, true}));

    // Both texts null in one record.
    const QByteArray nulls = Preamble() + Hex("0d 02  00 0b");
    // 0d 02 stands for two nulls in a row and so fills both text members; the next byte, 00, is
    // already the flag.
    EXPECT_EQ(LocalSaveData::Decode(nulls), (LocalSaveData{}));

    // Members missing altogether stay empty.
    Nrbf::Writer partial;
    partial.Header(1, -1);
    partial.Library(2, u"X");
    partial.ClassWithMembersAndTypes(1, u"LocalSaveData", {user}, 2);
    partial.String(3, u"amy");
    partial.MessageEnd();
    EXPECT_EQ(LocalSaveData::Decode(partial.Bytes()), (LocalSaveData{QStringLiteral("amy"), std::nullopt, false}));
}

// Each case breaks one thing in a stream that is otherwise well formed, and the whole stream must
// then be refused: no half-filled record is returned.
TEST(SaveFileFormat, DamagedStreamsReadAsNothing)
{
    // This must decode before it is damaged, otherwise every case below would pass for the wrong
    // reason.
    const QByteArray good = Preamble() + Hex("06 03000000 01") + "a" + Hex("0a 01 0b");
    ASSERT_TRUE(LocalSaveData::Decode(good).has_value());
    // Skips the string record's type byte and its four id bytes, to land on the user name's
    // length. userPrefix - 5 is therefore the type byte itself.
    const qsizetype userPrefix = Preamble().size() + 5;
    // This search relies on the first 03000000 in the preamble being the member count. Putting
    // another 3 before it would move the damage elsewhere.
    const qsizetype memberCount = Preamble().indexOf(Hex("03000000"));
    const qsizetype classId = Preamble().indexOf(Hex("05 01000000 0d")) + 1;

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Replaces `replace` bytes of a fresh copy of `good`. The new bytes may be longer than the old
    // ones, as with the length prefixes, where one byte becomes five or six.
    auto patched = [&](qsizetype at, const QByteArray& with, qsizetype replace = 1) {
        QByteArray b = good;
        b.replace(at, replace, with);
        return b;
    };
    // ffffffff07 is 2147483647, the largest length that 31 bits hold, but far more than the input
    // has; ffffffff0f needs 32 bits. 0d 04 announces four nulls where three members are left. In
    // the last case the end byte gives way to a further library record, after which the input
    // simply stops.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"not a header", patched(0, Hex("01"))},
        {"version 2.0", patched(9, Hex("02"))},
        {"length prefix beyond the end", patched(userPrefix, Hex("ffffffff07"))},
        {"length prefix of six bytes", patched(userPrefix, Hex("818080808000"))},
        {"length prefix above 31 bits", patched(userPrefix, Hex("ffffffff0f"))},
        {"member count beyond the end", patched(memberCount, Hex("ffffff7f"), 4)},
        {"negative member count", patched(memberCount, Hex("ffffffff"), 4)},
        {"boolean byte 2", patched(good.size() - 2, Hex("02"))},
        {"unknown record", patched(userPrefix - 5, Hex("63"))},
        {"nested object", patched(userPrefix - 5, Hex("01"))},
        {"reference to nothing", Preamble() + Hex("09 07000000 0a 00 0b")},
        {"nulls past the last member", Preamble() + Hex("0d 04 00 0b")},
        {"invalid UTF-8", Preamble() + Hex("06 03000000 02 c328 0a 00 0b")},
        {"root is not object 1", patched(classId, Hex("07"))},
        {"no message end", good.left(good.size() - 1) + Hex("0c 09000000 00")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(LocalSaveData::Decode(c.bytes).has_value());
    }
}

TEST(SaveFileFormat, EveryTruncationReadsAsNothing)
{
    const QByteArray bytes =
        LocalSaveData{QStringLiteral("somebody"), QString(QLatin1StringView("")), true}.Encode();
    // n stops one short of the full size, so the longest prefix tried lacks only the end byte.
    // Even with all members read, that must not count as a record.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(LocalSaveData::Decode(bytes.left(n)).has_value());
    }
}

TEST(SaveFileFormat, RandomByteFlipsNeverCrash)
{
    const QByteArray bytes = LocalSaveData{QStringLiteral("flip"), QStringLiteral("me"), true}.Encode();
    // The fixed seed repeats the same damage on each run, so a failing round can be reproduced.
    QRandomGenerator random(20261223);
    int survived = 0;
    for (int round = 0; round < 20000; ++round) {
        QByteArray damaged = bytes;
        // One to three bytes are changed per round. The XOR value runs from 1 to 255, never 0, so
        // each single step really alters its byte.
        const int flips = 1 + random.bounded(3);
        for (int i = 0; i < flips; ++i)
            damaged[random.bounded(int(damaged.size()))] ^= char(1 + random.bounded(255));
        // Whatever comes back must be a complete record, never garbage from outside the input.
        if (const std::optional<LocalSaveData> r = LocalSaveData::Decode(damaged)) {
            ++survived;
            if (r->Username) {
                // UTF-8 never decodes to more UTF-16 units than it has bytes, so a name longer
                // than the input could not have come from it.
                EXPECT_LE(r->Username->size(), damaged.size());
            }
        }
    }
    // Flips inside the texts keep the stream valid, so some records do come through.
    EXPECT_GT(survived, 0);
}

} // namespace
