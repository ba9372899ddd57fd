#include "game/framework/NrbfReader.h"
#include "game/framework/NrbfWriter.h"

#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <stdexcept>

namespace {

using namespace game::nrbf;

std::vector<std::uint8_t> Hex(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    std::istringstream in{std::string(text)};
    std::string token;
    while (in >> token) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(token, nullptr, 16)));
    }
    return bytes;
}

// A small graph that uses every kind of record the codec knows: a class in a library, a repeated class, a
// system class, a string written once and referred to twice, a primitive array, an object array with a run
// of nulls and a string array.
Graph SmallGraph() {
    Graph graph;
    const Ref root = graph.Add(ClassObject{});
    const Ref hi = graph.AddString("hi");
    const Ref numbers = graph.Add(PrimitiveArray{PrimitiveType::Int32, {std::int32_t{1}, std::int32_t{-1}}});
    const Ref first =
        graph.Add(ClassObject{"P", "L", {{"v", MemberType::Of(PrimitiveType::Single), Primitive{1.5f}}}});
    const Ref second =
        graph.Add(ClassObject{"P", "L", {{"v", MemberType::Of(PrimitiveType::Single), Primitive{-2.0f}}}});
    const Ref objects = graph.Add(ObjectArray{{first, Null{}, Null{}, second}});
    const Ref strings = graph.Add(StringArray{{hi, Null{}}});
    const Ref system = graph.Add(ClassObject{"Sys",
                                             "",
                                             {{"_size", MemberType::Of(PrimitiveType::Int32), Primitive{0}},
                                              {"x", MemberType::StringArray(), strings}}});
    graph[root] = ClassObject{"Box",
                              "L",
                              {{"n", MemberType::Of(PrimitiveType::Int32), Primitive{5}},
                               {"ok", MemberType::Of(PrimitiveType::Boolean), Primitive{true}},
                               {"s", MemberType::String(), hi},
                               {"t", MemberType::String(), hi},
                               {"a", MemberType::PrimitiveArray(PrimitiveType::Int32), numbers},
                               {"o", MemberType::ObjectArray(), objects},
                               {"l", MemberType::SystemClass("Sys"), system}}};
    graph.SetRoot(root);
    return graph;
}

// Worked out by hand from the published record layouts.
const char* const SmallGraphBytes =
    // SerializationHeaderRecord: root id 1, header id -1, version 1.0
    "00  01 00 00 00  ff ff ff ff  01 00 00 00  00 00 00 00 "
    // BinaryLibrary 2 "L"
    "0c  02 00 00 00  01 4c "
    // ClassWithMembersAndTypes 1 "Box", 7 members: n ok s t a o l
    "05  01 00 00 00  03 42 6f 78  07 00 00 00 "
    "01 6e  02 6f 6b  01 73  01 74  01 61  01 6f  01 6c "
    // member types: Primitive Primitive String String PrimitiveArray ObjectArray SystemClass
    "00 00 01 01 07 05 03 "
    // additional info: Int32, Boolean, Int32 (array), "Sys"; then library 2
    "08  01  08  03 53 79 73  02 00 00 00 "
    // values: 5, true, BinaryObjectString 3 "hi", MemberReference 3, references 4, 5, 6
    "05 00 00 00  01  06 03 00 00 00 02 68 69  09 03 00 00 00 "
    "09 04 00 00 00  09 05 00 00 00  09 06 00 00 00 "
    // ArraySinglePrimitive 4, length 2, Int32: 1, -1
    "0f  04 00 00 00  02 00 00 00  08  01 00 00 00  ff ff ff ff "
    // ArraySingleObject 5, length 4: reference 7, ObjectNullMultiple256 2, reference 8
    "10  05 00 00 00  04 00 00 00  09 07 00 00 00  0d 02  09 08 00 00 00 "
    // SystemClassWithMembersAndTypes 6 "Sys": _size Int32 = 0, x StringArray -> reference 9
    "04  06 00 00 00  03 53 79 73  02 00 00 00  05 5f 73 69 7a 65  01 78  00 06  08 "
    "00 00 00 00  09 09 00 00 00 "
    // ClassWithMembersAndTypes 7 "P": v Single, library 2, value 1.5
    "05  07 00 00 00  01 50  01 00 00 00  01 76  00  0b  02 00 00 00  00 00 c0 3f "
    // ClassWithId 8 with the metadata of 7, value -2.0
    "01  08 00 00 00  07 00 00 00  00 00 00 c0 "
    // ArraySingleString 9, length 2: reference 3 ("hi"), ObjectNull
    "11  09 00 00 00  02 00 00 00  09 03 00 00 00  0a "
    // MessageEnd
    "0b";

TEST(NrbfTest, WritesTheGoldenBytesOfASmallGraph) {
    EXPECT_EQ(Write(SmallGraph()), Hex(SmallGraphBytes));
}

TEST(NrbfTest, ReadsTheGoldenBytesBackIntoTheSameGraph) {
    const ReadResult result = Read(Hex(SmallGraphBytes));
    ASSERT_TRUE(result.graph.has_value()) << result.error;
    EXPECT_TRUE(Equivalent(*result.graph, SmallGraph()));
    const auto* root = result.graph->Get<ClassObject>(result.graph->Root());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "Box");
    EXPECT_EQ(root->library, "L");
    // The string met twice is one object.
    EXPECT_EQ(std::get<Ref>(root->Find("s")->value), std::get<Ref>(root->Find("t")->value));
    EXPECT_EQ(Write(*result.graph), Hex(SmallGraphBytes));
}

TEST(NrbfTest, EquivalenceSeesValuesAndSharing) {
    Graph changed = SmallGraph();
    std::get<ClassObject>(changed[Ref{3}]).members[0].value = Primitive{1.25f};
    EXPECT_FALSE(Equivalent(changed, SmallGraph()));

    Graph unshared = SmallGraph();
    const Ref copy = unshared.AddString("hi");
    std::get<ClassObject>(unshared[unshared.Root()]).members[3].value = copy;
    EXPECT_FALSE(Equivalent(unshared, SmallGraph()));
}

TEST(NrbfTest, LongStringsAndLongNullRunsUseTheirWideForms) {
    Graph graph;
    const Ref text = graph.AddString(std::string(200, 'x'));
    std::vector<Value> items(300, Null{});
    items[299] = text;
    const Ref array = graph.Add(ObjectArray{items});
    graph.SetRoot(array);
    const auto bytes = Write(graph);
    // ObjectNullMultiple 299, then the string with a two-byte length 200 = c8 01.
    const auto expected = Hex("10 01 00 00 00 2c 01 00 00 0e 2b 01 00 00 06 02 00 00 00 c8 01");
    ASSERT_GT(bytes.size(), 17 + expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin() + 17));
    const ReadResult result = Read(bytes);
    ASSERT_TRUE(result.graph.has_value()) << result.error;
    EXPECT_TRUE(Equivalent(*result.graph, graph));
}

TEST(NrbfTest, TheWriterRefusesAGraphThatBreaksItsTypes) {
    Graph wrongPrimitive = SmallGraph();
    std::get<ClassObject>(wrongPrimitive[wrongPrimitive.Root()]).members[0].value = Primitive{5u};
    EXPECT_THROW(Write(wrongPrimitive), std::invalid_argument);

    Graph wrongTarget = SmallGraph();
    std::get<ClassObject>(wrongTarget[wrongTarget.Root()]).members[2].value = Ref{2}; // a string member
    EXPECT_THROW(Write(wrongTarget), std::invalid_argument);

    Graph dangling = SmallGraph();
    std::get<ClassObject>(dangling[dangling.Root()]).members[5].value = Ref{99};
    EXPECT_THROW(Write(dangling), std::invalid_argument);

    Graph twoLayouts = SmallGraph();
    std::get<ClassObject>(twoLayouts[Ref{4}]).members[0].name = "w";
    EXPECT_THROW(Write(twoLayouts), std::invalid_argument);
}

struct Corruption {
    const char* name;
    std::size_t offset; // where to overwrite the golden bytes
    const char* bytes;  // hex; empty means cut the stream at offset
    const char* error;  // part of the expected message
};

void PrintTo(const Corruption& c, std::ostream* out) {
    *out << c.name;
}

class NrbfRejectTest : public testing::TestWithParam<Corruption> {};

TEST_P(NrbfRejectTest, FailsWithAReason) {
    const Corruption& c = GetParam();
    auto bytes = Hex(SmallGraphBytes);
    const auto patch = Hex(c.bytes);
    if (patch.empty()) {
        bytes.resize(c.offset);
    } else {
        bytes.resize(std::max(bytes.size(), c.offset + patch.size()));
        std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
    }
    const ReadResult result = Read(bytes);
    EXPECT_FALSE(result.graph.has_value());
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
}

// Offsets in the golden stream: 17 library, 24 root class, 37 member names, 52 member types, 59 infos,
// 70 values, 103 primitive array, 121 object array, 142 system class, 175 class P, 198 ClassWithId,
// 211 string array, 226 end.
INSTANTIATE_TEST_SUITE_P(
    Corruptions, NrbfRejectTest,
    testing::Values(Corruption{"Empty", 0, "", "stream ends early"},
                    Corruption{"CutInTheHeader", 9, "", "stream ends early"},
                    Corruption{"CutBeforeTheEnd", 226, "", "stream ends early"},
                    Corruption{"NoHeader", 0, "01", "no serialization header"},
                    Corruption{"Version2", 9, "02", "unknown format version"},
                    Corruption{"LibraryIdZero", 18, "00", "library id not positive"},
                    Corruption{"ClassOfUnknownLibrary", 66, "05", "unknown library"},
                    Corruption{"UnknownMemberType", 52, "08", "unknown member type"},
                    Corruption{"DecimalMember", 59, "05", "unsupported primitive type 5"},
                    Corruption{"CharArrayMember", 61, "03", "unsupported primitive type 3"},
                    Corruption{"DuplicateMemberName", 45, "73", "member name used twice"},
                    Corruption{"BooleanTwo", 74, "02", "boolean neither 0 nor 1"},
                    Corruption{"InvalidUtf8", 81, "c3 28", "not UTF-8"},
                    Corruption{"OverlongLength", 80, "ff", "stream ends early"},
                    Corruption{"FiveByteLength", 80, "ff ff ff ff 7f", "bad string length"},
                    Corruption{"ReferenceIdZero", 84, "00", "reference id not positive"},
                    Corruption{"ReferenceToNothing", 89, "2a", "missing object 42"},
                    Corruption{"BinaryArrayRecord", 103, "07", "unexpected record 7"},
                    Corruption{"MemberPrimitiveTypedRecord", 103, "08", "unexpected record 8"},
                    Corruption{"ClassWithMembersRecord", 142, "03", "unexpected record 3"},
                    Corruption{"MethodCallRecord", 103, "15", "unexpected record 21"},
                    Corruption{"NegativeArrayLength", 108, "ff ff ff ff", "array length out of bounds"},
                    Corruption{"PrimitiveArrayPastTheEnd", 108, "00 10 00 00", "stream ends early"},
                    Corruption{"NullRunPastTheEnd", 136, "04", "null run beyond the array's end"},
                    Corruption{"EmptyNullRun", 136, "00", "empty null run"},
                    Corruption{"DuplicateObjectId", 104, "03", "object id used twice"},
                    Corruption{"MissingMetadata", 203, "63", "class metadata not found"},
                    Corruption{"StringMemberRefersToAnArray", 84, "04", "holds an object of another kind"},
                    Corruption{"ArrayMemberRefersToAString", 89, "03", "holds an object of another kind"},
                    Corruption{"ClassRecordInAStringArray", 220, "01", "unexpected record 1"},
                    Corruption{"NullRunInAMember", 83, "0d 01", "null run in a member"},
                    Corruption{"RootMissing", 1, "63", "root object is missing"},
                    Corruption{"TrailingData", 227, "00", "data after the end record"}),
    [](const testing::TestParamInfo<Corruption>& info) { return std::string(info.param.name); });

TEST(NrbfTest, ReaderLimitsAreEnforced) {
    const auto bytes = Hex(SmallGraphBytes);
    const std::pair<Limits, const char*> cases[] = {
        {Limits{.maxBytes = 100}, "stream larger than allowed"},
        {Limits{.maxStringBytes = 2}, "string longer than allowed"},
        {Limits{.maxArrayLength = 3}, "array length out of bounds"},
        {Limits{.maxObjects = 5}, "more objects than allowed"},
        {Limits{.maxMembers = 6}, "member length out of bounds"},
        {Limits{.maxValues = 12}, "more values than allowed"},
    };
    for (const auto& [limits, error] : cases) {
        const ReadResult result = Read(bytes, limits);
        EXPECT_FALSE(result.graph.has_value()) << error;
        EXPECT_NE(result.error.find(error), std::string::npos) << result.error;
    }
    EXPECT_TRUE(Read(bytes, Limits{.maxStringBytes = 5, .maxArrayLength = 4, .maxObjects = 10}).graph);
}

TEST(NrbfTest, DeeplyNestedInlineRecordsStopAtTheDepthLimit) {
    // A chain of object arrays each holding the next one inline, deeper than allowed.
    std::vector<std::uint8_t> bytes = Hex("00 01 00 00 00 ff ff ff ff 01 00 00 00 00 00 00 00");
    const int depth = 100;
    for (int i = 1; i <= depth; ++i) {
        const auto id = static_cast<std::uint8_t>(i);
        for (const std::uint8_t b :
             {std::uint8_t{0x10}, id, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{1},
              std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}}) {
            bytes.push_back(b);
        }
    }
    bytes.push_back(0x0a); // the innermost item
    bytes.push_back(0x0b);
    const ReadResult deep = Read(bytes);
    EXPECT_FALSE(deep.graph.has_value());
    EXPECT_NE(deep.error.find("nested deeper than allowed"), std::string::npos) << deep.error;
    EXPECT_TRUE(Read(bytes, Limits{.maxDepth = 200}).graph.has_value());
}

TEST(NrbfTest, ManyLongNullRunsCannotExhaustMemory) {
    // Each array asks for 65536 nulls in five bytes; the value bound stops the stream early.
    std::vector<std::uint8_t> bytes = Hex("00 01 00 00 00 ff ff ff ff 01 00 00 00 00 00 00 00");
    for (int i = 1; i <= 1000; ++i) {
        const auto id = Hex("10");
        bytes.insert(bytes.end(), id.begin(), id.end());
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(i >> shift));
        }
        const auto rest = Hex("00 00 01 00  0e 00 00 01 00");
        bytes.insert(bytes.end(), rest.begin(), rest.end());
    }
    bytes.push_back(0x0b);
    const ReadResult result = Read(bytes);
    EXPECT_FALSE(result.graph.has_value());
    EXPECT_NE(result.error.find("more values than allowed"), std::string::npos) << result.error;
}

// Mutated streams either fail with a reason or decode into a graph that the writer can write again and
// that reads back the same; nothing crashes or reads out of bounds (the sanitizer build checks that).
TEST(NrbfTest, MutatedStreamsNeverBreakTheReader) {
    const auto golden = Hex(SmallGraphBytes);
    std::mt19937 random(20240611);
    const auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    int decoded = 0;
    for (int round = 0; round < 5000; ++round) {
        auto bytes = golden;
        const int mutations = 1 + static_cast<int>(below(4));
        for (int m = 0; m < mutations; ++m) {
            switch (below(5)) {
            case 0:
                bytes[below(bytes.size())] ^= static_cast<std::uint8_t>(1u << below(8));
                break;
            case 1:
                bytes[below(bytes.size())] = static_cast<std::uint8_t>(random());
                break;
            case 2:
                bytes.resize(below(bytes.size()) + 1);
                break;
            case 3:
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(below(bytes.size())),
                             static_cast<std::uint8_t>(random()));
                break;
            default: {
                // An absurd length or count somewhere.
                const std::size_t at = below(bytes.size());
                for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i) {
                    bytes[at + i] = i == 3 ? 0x7f : 0xff;
                }
                break;
            }
            }
        }
        const ReadResult result = Read(bytes);
        if (!result.graph) {
            EXPECT_FALSE(result.error.empty());
            continue;
        }
        ++decoded;
        std::vector<std::uint8_t> rewritten;
        try {
            rewritten = Write(*result.graph);
        } catch (const std::invalid_argument& error) {
            // Two class records of one name with different members decode but cannot be written as one.
            EXPECT_NE(std::string(error.what()).find("different members"), std::string::npos) << error.what();
            continue;
        }
        const ReadResult again = Read(rewritten);
        ASSERT_TRUE(again.graph.has_value()) << again.error;
        EXPECT_TRUE(Equivalent(*again.graph, *result.graph));
    }
    EXPECT_GT(decoded, 0);
}

} // namespace
