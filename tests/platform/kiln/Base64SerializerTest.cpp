/*
 * Checks the Base64 writer, reader and stream, and the JSON and BSON serializers built over them.
 * The writer turns each three bytes into four characters and can flush an unfinished group as
 * padded text, which later bytes replace. The serializer tests look at exact text, at round trips
 * and at the closing of streams on success and failure. The last test feeds damaged BSON to the
 * check that runs before decoding.
 */
#include "platform/kiln/io/IOException.h"
#include "platform/kiln/serialization/Base64.h"
#include "platform/kiln/serialization/Serializers.h"

#include <gtest/gtest.h>

using namespace Modules::Kiln;
using namespace Modules::Kiln::Serialization;

namespace {

const std::uint8_t* Bytes(const char* text) { return reinterpret_cast<const std::uint8_t*>(text); }

TEST(Base64Test, WriterLeavesAPaddedTextAfterEveryFlush) {
    IO::MemoryStream out;
    // The false leaves the underlying stream to its owner, as the IsClosed check at the end of
    // this test shows.
    Base64Writer writer(out, false);
    writer.Write(Bytes("abc"), 0, 3);
    EXPECT_EQ(out.Bytes(), "YWJj");

    IO::MemoryStream partial;
    Base64Writer two(partial, false);
    two.Write(Bytes("ab"), 0, 2);
    // Two pending bytes make a provisional "YWI=". The position then returns to 0, so that the
    // next output overwrites these four characters.
    two.Flush();
    EXPECT_EQ(partial.Bytes(), "YWI=");
    EXPECT_EQ(partial.Position(), 0);  // back at the start of the provisional group
    // The third byte completes "abc", and "YWJj" takes the place of "YWI=".
    two.Write('c');
    EXPECT_EQ(partial.Bytes(), "YWJj");
    two.Write(Bytes("de"), 0, 2);
    two.Flush();
    EXPECT_EQ(partial.Bytes(), "YWJjZGU=");
    // With "de" pending, the "f" completes "def", so "ZGVm" replaces "ZGU=". The bytes "gh" stay
    // pending and appear only after the next Flush, as "Z2g=".
    two.Write(Bytes("fgh"), 0, 3);  // the pending group completes over its provisional text
    EXPECT_EQ(partial.Bytes(), "YWJjZGVm");
    two.Flush();
    EXPECT_EQ(partial.Bytes(), "YWJjZGVmZ2g=");

    IO::MemoryStream single;
    {
        Base64Writer one(single, false);
        one.Write('a');
        // The destructor runs right after this explicit Dispose and must not write the last group
        // a second time.
        one.Dispose();
    }
    EXPECT_EQ(single.Bytes(), "YQ==");
    EXPECT_FALSE(single.IsClosed());
}

TEST(Base64Test, ReaderDecodesAndNamesBadInput) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    for (const Case& c : {Case{"YWJj", "abc"}, Case{"YWI=", "ab"}, Case{"YQ==", "a"}, Case{"", ""}, Case{"YWJjYQ==", "abca"}}) {
        IO::MemoryStream in(c.text);
        Base64Reader reader(in, false);
        std::string read;
        // ReadByte returns an int so that the end, -1, differs from a byte of 255.
        for (int v = reader.ReadByte(); v >= 0; v = reader.ReadByte()) read += static_cast<char>(v);
        EXPECT_EQ(read, c.bytes) << c.text;
        // Reading again after the end must give -1 again.
        EXPECT_EQ(reader.ReadByte(), -1);
    }
    struct Bad {
        std::string text;
        std::string message;
    };
    // An incomplete group of four counts as an early end. Spaces and line breaks are refused
    // wherever they stand, unlike in MIME decoding, which skips them.
    for (const Bad& b : {Bad{"YW", "Unexpected end of stream."}, Bad{"YWJjYW", "Unexpected end of stream."}, Bad{"YW Jj", "Non-valid character in base64"},
                         Bad{"YWJj\n", "Non-valid character in base64"}, Bad{"YW\r\nJj", "Non-valid character in base64"}}) {
        try {
            Base64CharSet::Decode(b.text);
            ADD_FAILURE() << "no failure for " << b.text;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), b.message) << b.text;
        }
    }
    IO::MemoryStream in("YWJj");
    Base64Reader reader(in, false);
    std::uint8_t buffer[4] = {};
    // A read of zero bytes must not take a group from the stream, so the position stays at 0.
    EXPECT_EQ(reader.Read(buffer, 0, 0), 0u);
    EXPECT_EQ(in.Position(), 0);
}

TEST(Base64Test, StreamEncodesOrDecodesAndRefusesTheRest) {
    IO::MemoryStream base;
    {
        Base64Stream encode(base, Base64StreamMode::Encode);
        EXPECT_FALSE(encode.CanRead());
        EXPECT_FALSE(encode.CanSeek());
        EXPECT_TRUE(encode.CanWrite());
        EXPECT_THROW(encode.Length(), Modules::General::NotSupportedException);
        EXPECT_THROW(encode.ReadByte(), Modules::General::NotSupportedException);
        // Five bytes make the full group "aGVs" for "hel" and the pending rest "lo", which is
        // written as "bG8=" only when the stream is destroyed at the closing brace.
        encode.Write(std::string("hello"));
    }
    EXPECT_EQ(base.Bytes(), "aGVsbG8=");
    EXPECT_FALSE(base.IsClosed());
    base.SetPosition(0);
    Base64Stream decode(base, Base64StreamMode::Decode);
    EXPECT_EQ(decode.ReadToEnd(), "hello");
    EXPECT_THROW(decode.Flush(), Modules::General::NotSupportedException);
    // The value 7 is no enumerator of the mode, and the constructor refuses it.
    EXPECT_THROW(Base64Stream(base, static_cast<Base64StreamMode>(7)), NotImplementedException);
}

TEST(SerializerTest, TextFormsAreCompactAndStreamsAreClosedOnEveryPath) {
    KilnJsonSerializer json;
    const nlohmann::json value = {{"name", "x"}, {"list", {1, 2}}};
    // The keys come out sorted, "list" before "name", because nlohmann::json stores objects in key
    // order.
    EXPECT_EQ(json.Serialize(value), R"({"list":[1,2],"name":"x"})");
    EXPECT_EQ(json.Deserialize(json.Serialize(value)), value);

    KilnBsonSerializer bson;
    const std::string text = bson.Serialize(value);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(bson.Deserialize(text), value);
    // The text form of BSON is the Base64 of the plain document. Both temporaries live until the
    // end of the statement, so the pointer into the first one stays valid during the copy.
    EXPECT_EQ(Base64CharSet::Decode(text), std::string(reinterpret_cast<const char*>(nlohmann::json::to_bson(value).data()),
                                                       nlohmann::json::to_bson(value).size()));

    IO::MemoryStream good;
    json.Serialize(good, value);
    EXPECT_TRUE(good.IsClosed());
    IO::MemoryStream badRoot;
    // A BSON document must have an object at its root, so an array fails; the stream must be
    // closed all the same.
    EXPECT_ANY_THROW(bson.Serialize(badRoot, nlohmann::json::array()));
    EXPECT_TRUE(badRoot.IsClosed());
    IO::MemoryStream garbage("{not json");
    EXPECT_ANY_THROW(json.Deserialize(garbage));
    EXPECT_TRUE(garbage.IsClosed());
    // A UTF-8 byte order mark before the JSON is skipped.
    IO::MemoryStream withMark("\xEF\xBB\xBF{\"a\":1}");
    EXPECT_EQ(json.Deserialize(withMark)["a"], 1);
    // The string_view selects the text form, so the space already fails as Base64, before there is
    // any BSON to check.
    EXPECT_ANY_THROW(bson.Deserialize(std::string_view("YW Jj")));
}

TEST(SerializerTest, BrokenBsonIsRefusedBeforeDecoding) {
    const auto good = nlohmann::json::to_bson(nlohmann::json{{"a", {{"b", "text"}}}, {"n", 5}});
    const std::string bytes(good.begin(), good.end());
    std::string lyingLength = bytes;
    // A BSON document starts with its length as a little-endian 32-bit number. The bytes ff ff ff
    // 7f make 2147483647, far more than there is.
    lyingLength[0] = '\xff';
    lyingLength[1] = '\xff';
    lyingLength[2] = '\xff';
    lyingLength[3] = '\x7f';
    std::string lyingString = bytes;
    // The length of a BSON string stands in the four bytes before its characters. For "text" it is
    // 5, counting the closing NUL, and a top byte of 0x7f makes it 2130706437.
    const auto at = lyingString.find("text") - 4;
    lyingString[at + 3] = '\x7f';  // a string said to be 2 GB long
    std::string deep;
    {
        nlohmann::json nested = 1;
        // Builds 70 objects inside one another, which is deeper than the default limits allow.
        for (int i = 0; i < 70; ++i) nested = nlohmann::json{{"d", nested}};
        const auto deepBytes = nlohmann::json::to_bson(nested);
        deep.assign(deepBytes.begin(), deepBytes.end());
    }
    const loom::JsonLimits limits;
    EXPECT_EQ(KilnBsonSerializer::CheckDocument(bytes, limits), "");
    // The last case has three bytes, too few even for the length field; its size is given because
    // the text contains NULs.
    for (const std::string& broken : {bytes.substr(0, bytes.size() - 3), lyingLength, lyingString, deep, std::string("\x05\0\0", 3)}) {
        EXPECT_NE(KilnBsonSerializer::CheckDocument(broken, limits), "");
        IO::MemoryStream in(broken);
        EXPECT_THROW(KilnBsonSerializer().Deserialize(in), Modules::General::FormatException);
    }
}

}  // namespace
