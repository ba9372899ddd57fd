#include "game/framework/NrbfReader.h"

#include "game/framework/NrbfRecords.h"

#include <bit>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

namespace game::nrbf {
namespace {

class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (text.size() - i <= extra) {
            return false;
        }
        for (std::size_t j = 1; j <= extra; ++j) {
            const auto next = static_cast<unsigned char>(text[i + j]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        const bool overlong = (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

struct Layout {
    std::string name;
    std::string library;
    std::vector<std::string> names;
    std::vector<MemberType> types;
};

// A value read in a member or item position: a value, a reference still to resolve, or a run of nulls.
struct Item {
    Value value;
    std::int32_t pendingId = 0;
    std::size_t nullRun = 0;
};

enum class Position { Member, StringItem, ObjectItem };

struct Fixup {
    std::size_t object;
    std::size_t slot;
    std::int32_t id;
};

class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, const Limits& limits) : bytes_(bytes), limits_(limits) {}

    Graph Run() {
        if (bytes_.size() > limits_.maxBytes) {
            Fail("stream larger than allowed");
        }
        if (ReadRecordType() != RecordType::SerializedStreamHeader) {
            Fail("no serialization header");
        }
        const std::int32_t rootId = Int32();
        Int32(); // header id: unused by this format's readers
        const std::int32_t major = Int32();
        const std::int32_t minor = Int32();
        if (major != 1 || minor != 0) {
            Fail("unknown format version");
        }
        for (;;) {
            const RecordType type = ReadRecordType();
            if (type == RecordType::MessageEnd) {
                break;
            }
            if (type == RecordType::BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            if (!IsObjectRecord(type)) {
                Fail("unexpected record " + std::to_string(static_cast<int>(type)));
            }
            ReadObjectRecord(type, 0);
        }
        if (pos_ != bytes_.size()) {
            Fail("data after the end record");
        }
        ResolveReferences();
        const auto root = objects_.find(rootId);
        if (root == objects_.end()) {
            Fail("the root object is missing");
        }
        graph_.SetRoot(Ref{root->second});
        CheckMemberTypes();
        return std::move(graph_);
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw DecodeError(what + " at byte " + std::to_string(pos_));
    }

    void Need(std::size_t count) const {
        if (count > bytes_.size() - pos_) {
            Fail("stream ends early");
        }
    }

    std::uint8_t Byte() {
        Need(1);
        return bytes_[pos_++];
    }

    template <class T> T LittleEndian() {
        using U = std::make_unsigned_t<T>;
        Need(sizeof(T));
        U bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            bits = static_cast<U>(bits | (static_cast<U>(bytes_[pos_ + i]) << (8 * i)));
        }
        pos_ += sizeof(T);
        return static_cast<T>(bits);
    }

    std::int32_t Int32() { return LittleEndian<std::int32_t>(); }

    RecordType ReadRecordType() { return static_cast<RecordType>(Byte()); }

    std::size_t Length(std::string_view what, std::size_t limit) {
        const std::int32_t length = Int32();
        if (length < 0 || static_cast<std::size_t>(length) > limit) {
            Fail(std::string(what) + " length out of bounds");
        }
        return static_cast<std::size_t>(length);
    }

    std::string String() {
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            const std::uint8_t b = Byte();
            if (i == 4 && b > 0x07) {
                Fail("bad string length");
            }
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) {
                break;
            }
            if (i == 4) {
                Fail("bad string length");
            }
        }
        if (length > limits_.maxStringBytes) {
            Fail("string longer than allowed");
        }
        Need(length);
        std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        if (!IsValidUtf8(text)) {
            Fail("string is not UTF-8");
        }
        return text;
    }

    PrimitiveType ReadPrimitiveType() {
        const auto type = static_cast<PrimitiveType>(Byte());
        if (!IsSupported(type)) {
            Fail("unsupported primitive type " + std::to_string(static_cast<int>(type)));
        }
        return type;
    }

    Primitive ReadPrimitive(PrimitiveType type) {
        switch (type) {
        case PrimitiveType::Boolean: {
            const std::uint8_t b = Byte();
            if (b > 1) {
                Fail("boolean neither 0 nor 1");
            }
            return b == 1;
        }
        case PrimitiveType::Byte:
            return Byte();
        case PrimitiveType::SByte:
            return static_cast<std::int8_t>(Byte());
        case PrimitiveType::Int16:
            return LittleEndian<std::int16_t>();
        case PrimitiveType::UInt16:
            return LittleEndian<std::uint16_t>();
        case PrimitiveType::Int32:
            return LittleEndian<std::int32_t>();
        case PrimitiveType::UInt32:
            return LittleEndian<std::uint32_t>();
        case PrimitiveType::Int64:
            return LittleEndian<std::int64_t>();
        case PrimitiveType::UInt64:
            return LittleEndian<std::uint64_t>();
        case PrimitiveType::Single:
            return std::bit_cast<float>(LittleEndian<std::uint32_t>());
        case PrimitiveType::Double:
            return std::bit_cast<double>(LittleEndian<std::uint64_t>());
        default:
            Fail("unsupported primitive type");
        }
    }

    void Count() {
        if (++count_ > limits_.maxObjects) {
            Fail("more objects than allowed");
        }
    }

    void CountValues(std::size_t count) {
        if (count > limits_.maxValues - values_) {
            Fail("more values than allowed");
        }
        values_ += count;
    }

    void ReadLibrary() {
        const std::int32_t id = Int32();
        if (id <= 0) {
            Fail("library id not positive");
        }
        Count();
        std::string name = String();
        if (name.empty()) {
            Fail("library without a name");
        }
        if (!libraries_.emplace(id, std::move(name)).second) {
            Fail("library id used twice");
        }
    }

    const std::string& LibraryName(std::int32_t id) const {
        const auto it = libraries_.find(id);
        if (it == libraries_.end()) {
            Fail("unknown library " + std::to_string(id));
        }
        return it->second;
    }

    std::size_t Register(std::int32_t id) {
        if (id == 0) {
            Fail("object id 0");
        }
        Count();
        const std::size_t index = graph_.Size();
        if (!objects_.emplace(id, index).second) {
            Fail("object id used twice");
        }
        graph_.Add(StringObject{});
        return index;
    }

    static bool IsObjectRecord(RecordType type) {
        switch (type) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return true;
        default:
            return false;
        }
    }

    std::size_t ReadObjectRecord(RecordType type, std::size_t depth) {
        if (depth > limits_.maxDepth) {
            Fail("records nested deeper than allowed");
        }
        switch (type) {
        case RecordType::BinaryObjectString: {
            const std::size_t index = Register(Int32());
            graph_[Ref{index}] = StringObject{String()};
            return index;
        }
        case RecordType::ArraySinglePrimitive:
            return ReadPrimitiveArray();
        case RecordType::ArraySingleString:
            return ReadItemArray(Position::StringItem, depth);
        case RecordType::ArraySingleObject:
            return ReadItemArray(Position::ObjectItem, depth);
        default:
            return ReadClass(type, depth);
        }
    }

    MemberType ReadMemberType(BinaryType binaryType) {
        switch (binaryType) {
        case BinaryType::Primitive:
            return MemberType::Of(ReadPrimitiveType());
        case BinaryType::PrimitiveArray:
            return MemberType::PrimitiveArray(ReadPrimitiveType());
        case BinaryType::SystemClass:
            return MemberType::SystemClass(String());
        case BinaryType::Class: {
            std::string name = String();
            return MemberType::Class(std::move(name), LibraryName(Int32()));
        }
        case BinaryType::String:
            return MemberType::String();
        case BinaryType::Object:
            return MemberType::Object();
        case BinaryType::ObjectArray:
            return MemberType::ObjectArray();
        case BinaryType::StringArray:
            return MemberType::StringArray();
        }
        Fail("unknown member type");
    }

    const Layout& ReadLayout(RecordType type, std::int32_t id) {
        Layout layout;
        layout.name = String();
        const std::size_t count = Length("member", limits_.maxMembers);
        std::unordered_set<std::string> seen;
        for (std::size_t i = 0; i < count; ++i) {
            layout.names.push_back(String());
            if (!seen.insert(layout.names.back()).second) {
                Fail("member name used twice");
            }
        }
        std::vector<BinaryType> binaryTypes;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t b = Byte();
            if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                Fail("unknown member type");
            }
            binaryTypes.push_back(static_cast<BinaryType>(b));
        }
        for (const BinaryType binaryType : binaryTypes) {
            layout.types.push_back(ReadMemberType(binaryType));
        }
        if (type == RecordType::ClassWithMembersAndTypes) {
            layout.library = LibraryName(Int32());
        }
        return layouts_.emplace(id, std::move(layout)).first->second;
    }

    std::size_t ReadClass(RecordType type, std::size_t depth) {
        const std::int32_t id = Int32();
        const Layout* layout = nullptr;
        if (type == RecordType::ClassWithId) {
            const auto it = layouts_.find(Int32());
            if (it == layouts_.end()) {
                Fail("class metadata not found");
            }
            layout = &it->second;
        } else {
            if (layouts_.contains(id)) {
                Fail("object id used twice");
            }
            layout = &ReadLayout(type, id);
        }
        const std::size_t index = Register(id);
        CountValues(layout->names.size());
        ClassObject object{layout->name, layout->library, {}};
        object.members.reserve(layout->names.size());
        for (std::size_t i = 0; i < layout->names.size(); ++i) {
            const MemberType& memberType = layout->types[i];
            Member member{layout->names[i], memberType, Null{}};
            if (memberType.binaryType == BinaryType::Primitive) {
                member.value = ReadPrimitive(memberType.primitive);
            } else {
                const Item item = ReadItem(Position::Member, depth);
                member.value = item.value;
                if (item.pendingId != 0) {
                    fixups_.push_back({index, i, item.pendingId});
                }
            }
            object.members.push_back(std::move(member));
        }
        graph_[Ref{index}] = std::move(object);
        return index;
    }

    std::size_t ReadPrimitiveArray() {
        const std::size_t index = Register(Int32());
        const std::size_t length = Length("array", limits_.maxArrayLength);
        const PrimitiveType type = ReadPrimitiveType();
        Need(length * SizeOf(type));
        CountValues(length);
        PrimitiveArray array{type, {}};
        array.items.reserve(length);
        for (std::size_t i = 0; i < length; ++i) {
            array.items.push_back(ReadPrimitive(type));
        }
        graph_[Ref{index}] = std::move(array);
        return index;
    }

    std::size_t ReadItemArray(Position position, std::size_t depth) {
        const std::size_t index = Register(Int32());
        const std::size_t length = Length("array", limits_.maxArrayLength);
        CountValues(length);
        std::vector<Value> items;
        items.reserve(std::min(length, bytes_.size() - pos_));
        while (items.size() < length) {
            const Item item = ReadItem(position, depth);
            if (item.nullRun > 0) {
                if (item.nullRun > length - items.size()) {
                    Fail("null run beyond the array's end");
                }
                items.resize(items.size() + item.nullRun, Null{});
                continue;
            }
            if (item.pendingId != 0) {
                fixups_.push_back({index, items.size(), item.pendingId});
            }
            items.push_back(item.value);
        }
        if (position == Position::StringItem) {
            graph_[Ref{index}] = StringArray{std::move(items)};
        } else {
            graph_[Ref{index}] = ObjectArray{std::move(items)};
        }
        return index;
    }

    Item ReadItem(Position position, std::size_t depth) {
        RecordType type = ReadRecordType();
        while (type == RecordType::BinaryLibrary) {
            ReadLibrary();
            type = ReadRecordType();
        }
        switch (type) {
        case RecordType::MemberReference: {
            const std::int32_t id = Int32();
            if (id <= 0) {
                Fail("reference id not positive");
            }
            return Item{Ref{}, id, 0};
        }
        case RecordType::ObjectNull:
            return Item{Null{}, 0, position == Position::Member ? 0u : 1u};
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
            if (position == Position::Member) {
                Fail("null run in a member");
            }
            const std::int64_t count =
                type == RecordType::ObjectNullMultiple256 ? Byte() : static_cast<std::int64_t>(Int32());
            if (count <= 0) {
                Fail("empty null run");
            }
            return Item{Null{}, 0, static_cast<std::size_t>(count)};
        }
        case RecordType::BinaryObjectString:
            return Item{Ref{ReadObjectRecord(type, depth + 1)}, 0, 0};
        default:
            break;
        }
        if (position == Position::StringItem || !IsObjectRecord(type)) {
            Fail("unexpected record " + std::to_string(static_cast<int>(type)));
        }
        return Item{Ref{ReadObjectRecord(type, depth + 1)}, 0, 0};
    }

    void ResolveReferences() {
        for (const Fixup& fixup : fixups_) {
            const auto target = objects_.find(fixup.id);
            if (target == objects_.end()) {
                Fail("reference to a missing object " + std::to_string(fixup.id));
            }
            Object& object = graph_[Ref{fixup.object}];
            const Ref ref{target->second};
            if (auto* c = std::get_if<ClassObject>(&object)) {
                c->members[fixup.slot].value = ref;
            } else if (auto* s = std::get_if<StringArray>(&object)) {
                s->items[fixup.slot] = ref;
            } else {
                std::get<ObjectArray>(object).items[fixup.slot] = ref;
            }
        }
    }

    bool Fits(const MemberType& type, const Value& value) const {
        const auto* ref = std::get_if<Ref>(&value);
        if (ref == nullptr) {
            return true; // a null, or a primitive read by its own type
        }
        const Object& target = graph_[*ref];
        switch (type.binaryType) {
        case BinaryType::String:
            return std::holds_alternative<StringObject>(target);
        case BinaryType::SystemClass:
        case BinaryType::Class:
            return std::holds_alternative<ClassObject>(target);
        case BinaryType::ObjectArray:
            return std::holds_alternative<ObjectArray>(target);
        case BinaryType::StringArray:
            return std::holds_alternative<StringArray>(target);
        case BinaryType::PrimitiveArray: {
            const auto* array = std::get_if<PrimitiveArray>(&target);
            return array != nullptr && array->type == type.primitive;
        }
        case BinaryType::Object:
        case BinaryType::Primitive:
            return true;
        }
        return false;
    }

    void CheckMemberTypes() const {
        for (const Object& object : graph_.Objects()) {
            if (const auto* c = std::get_if<ClassObject>(&object)) {
                for (const Member& member : c->members) {
                    if (!Fits(member.type, member.value)) {
                        throw DecodeError("member " + member.name + " of " + c->name +
                                          " holds an object of another kind");
                    }
                }
            } else if (const auto* s = std::get_if<StringArray>(&object)) {
                for (const Value& item : s->items) {
                    if (!Fits(MemberType::String(), item)) {
                        throw DecodeError("string array holds an object that is not a string");
                    }
                }
            }
        }
    }

    std::span<const std::uint8_t> bytes_;
    Limits limits_;
    std::size_t pos_ = 0;
    std::size_t count_ = 0;
    std::size_t values_ = 0;
    Graph graph_;
    std::unordered_map<std::int32_t, std::size_t> objects_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::unordered_map<std::int32_t, Layout> layouts_;
    std::vector<Fixup> fixups_;
};

} // namespace

ReadResult Read(std::span<const std::uint8_t> bytes, const Limits& limits) {
    try {
        return ReadResult{Reader(bytes, limits).Run(), {}};
    } catch (const DecodeError& error) {
        return ReadResult{std::nullopt, error.what()};
    } catch (const std::bad_alloc&) {
        return ReadResult{std::nullopt, "out of memory"};
    }
}

} // namespace game::nrbf
