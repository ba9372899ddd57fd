#include "game/framework/NrbfWriter.h"

#include "game/framework/NrbfRecords.h"

#include <bit>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>

namespace game::nrbf {
namespace {

class Output {
public:
    void Byte(std::uint8_t value) { bytes_.push_back(value); }
    void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }

    template <class T> void LittleEndian(T value) {
        using U = std::make_unsigned_t<T>;
        auto bits = static_cast<U>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            Byte(static_cast<std::uint8_t>(bits & 0xFF));
            bits = static_cast<U>(bits >> 8);
        }
    }
    void Int32(std::int32_t value) { LittleEndian(value); }

    void String(std::string_view text) {
        if (text.size() > 0x7FFFFFFFu) {
            throw std::invalid_argument("string too long for the format");
        }
        auto length = static_cast<std::uint32_t>(text.size());
        do {
            const auto low = static_cast<std::uint8_t>(length & 0x7F);
            length >>= 7;
            Byte(length != 0 ? static_cast<std::uint8_t>(low | 0x80) : low);
        } while (length != 0);
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }

    void Primitive(const nrbf::Primitive& value) {
        std::visit(
            [this](auto v) {
                using T = decltype(v);
                if constexpr (std::is_same_v<T, bool>) {
                    Byte(v ? 1 : 0);
                } else if constexpr (std::is_same_v<T, float>) {
                    LittleEndian(std::bit_cast<std::uint32_t>(v));
                } else if constexpr (std::is_same_v<T, double>) {
                    LittleEndian(std::bit_cast<std::uint64_t>(v));
                } else {
                    LittleEndian(v);
                }
            },
            value);
    }

    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

[[noreturn]] void Malformed(const std::string& what) {
    throw std::invalid_argument("malformed graph: " + what);
}

struct Layout {
    std::int32_t metadataId = 0;
    std::vector<std::string> names;
    std::vector<MemberType> types;
};

class Writer {
public:
    explicit Writer(const Graph& graph) : graph_(graph), ids_(graph.Size(), 0) {}

    std::vector<std::uint8_t> Run() {
        if (!graph_.Contains(graph_.Root())) {
            Malformed("no root object");
        }
        const std::int32_t rootId = Assign(graph_.Root().index);
        out_.Record(RecordType::SerializedStreamHeader);
        out_.Int32(rootId);
        out_.Int32(-1); // header id
        out_.Int32(1);  // major version
        out_.Int32(0);  // minor version
        WriteTopLevel(graph_.Root().index);
        while (!queue_.empty()) {
            const std::size_t next = queue_.front();
            queue_.pop_front();
            WriteTopLevel(next);
        }
        out_.Record(RecordType::MessageEnd);
        return out_.Take();
    }

private:
    std::int32_t NextId() {
        if (nextId_ == 0x7FFFFFFF) {
            Malformed("too many objects");
        }
        return nextId_++;
    }

    std::int32_t Assign(std::size_t index) {
        ids_[index] = NextId();
        return ids_[index];
    }

    const Object& At(Ref ref) const {
        if (!graph_.Contains(ref)) {
            Malformed("reference out of range");
        }
        return graph_[ref];
    }

    std::int32_t Library(const std::string& name) {
        if (const auto it = libraries_.find(name); it != libraries_.end()) {
            return it->second;
        }
        const std::int32_t id = NextId();
        libraries_.emplace(name, id);
        out_.Record(RecordType::BinaryLibrary);
        out_.Int32(id);
        out_.String(name);
        return id;
    }

    void WriteTopLevel(std::size_t index) {
        const Object& object = graph_.Objects()[index];
        const std::int32_t id = ids_[index];
        if (const auto* c = std::get_if<ClassObject>(&object)) {
            WriteClass(*c, id);
        } else if (const auto* s = std::get_if<StringObject>(&object)) {
            out_.Record(RecordType::BinaryObjectString);
            out_.Int32(id);
            out_.String(s->value);
        } else if (const auto* p = std::get_if<PrimitiveArray>(&object)) {
            WritePrimitiveArray(*p, id);
        } else if (const auto* s = std::get_if<StringArray>(&object)) {
            WriteArrayHeader(RecordType::ArraySingleString, id, s->items.size());
            WriteItems(s->items, true);
        } else {
            const auto& o = std::get<ObjectArray>(object);
            WriteArrayHeader(RecordType::ArraySingleObject, id, o.items.size());
            WriteItems(o.items, false);
        }
    }

    void WriteClass(const ClassObject& object, std::int32_t id) {
        const auto key = std::make_pair(object.library, object.name);
        if (const auto it = layouts_.find(key); it != layouts_.end()) {
            CheckSameLayout(object, it->second);
            out_.Record(RecordType::ClassWithId);
            out_.Int32(id);
            out_.Int32(it->second.metadataId);
            WriteMemberValues(object);
            return;
        }
        const std::int32_t libraryId = object.IsSystem() ? 0 : Library(object.library);
        for (const auto& member : object.members) {
            if (member.type.binaryType == BinaryType::Class) {
                if (member.type.library.empty()) {
                    Malformed("member " + member.name + " names a class without its library");
                }
                Library(member.type.library);
            }
        }
        Layout layout{id, {}, {}};
        for (const auto& member : object.members) {
            layout.names.push_back(member.name);
            layout.types.push_back(member.type);
        }
        layouts_.emplace(key, layout);

        out_.Record(object.IsSystem() ? RecordType::SystemClassWithMembersAndTypes
                                      : RecordType::ClassWithMembersAndTypes);
        out_.Int32(id);
        out_.String(object.name);
        out_.Int32(static_cast<std::int32_t>(object.members.size()));
        for (const auto& member : object.members) {
            out_.String(member.name);
        }
        for (const auto& member : object.members) {
            out_.Byte(static_cast<std::uint8_t>(member.type.binaryType));
        }
        for (const auto& member : object.members) {
            WriteAdditionalInfo(member.type);
        }
        if (!object.IsSystem()) {
            out_.Int32(libraryId);
        }
        WriteMemberValues(object);
    }

    static void CheckSameLayout(const ClassObject& object, const Layout& layout) {
        bool same = object.members.size() == layout.names.size();
        for (std::size_t i = 0; same && i < object.members.size(); ++i) {
            same = object.members[i].name == layout.names[i] && object.members[i].type == layout.types[i];
        }
        if (!same) {
            Malformed("two objects of class " + object.name + " with different members");
        }
    }

    void WriteAdditionalInfo(const MemberType& type) {
        switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            if (!IsSupported(type.primitive)) {
                Malformed("unsupported primitive type");
            }
            out_.Byte(static_cast<std::uint8_t>(type.primitive));
            return;
        case BinaryType::SystemClass:
            out_.String(type.className);
            return;
        case BinaryType::Class:
            out_.String(type.className);
            out_.Int32(libraries_.at(type.library));
            return;
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            return;
        }
        Malformed("unknown member type");
    }

    void WriteMemberValues(const ClassObject& object) {
        for (const auto& member : object.members) {
            WriteMemberValue(member);
        }
    }

    void WriteMemberValue(const Member& member) {
        const MemberType& type = member.type;
        if (type.binaryType == BinaryType::Primitive) {
            const auto* value = std::get_if<Primitive>(&member.value);
            if (value == nullptr || TypeOf(*value) != type.primitive) {
                Malformed("member " + member.name + " does not hold its primitive type");
            }
            out_.Primitive(*value);
            return;
        }
        if (std::holds_alternative<Null>(member.value)) {
            out_.Record(RecordType::ObjectNull);
            return;
        }
        const auto* ref = std::get_if<Ref>(&member.value);
        if (ref == nullptr) {
            Malformed("member " + member.name + " holds a bare primitive");
        }
        CheckTarget(member, At(*ref));
        WriteReference(ref->index);
    }

    static void CheckTarget(const Member& member, const Object& target) {
        bool fits = true;
        switch (member.type.binaryType) {
        case BinaryType::String:
            fits = std::holds_alternative<StringObject>(target);
            break;
        case BinaryType::SystemClass:
        case BinaryType::Class:
            fits = std::holds_alternative<ClassObject>(target);
            break;
        case BinaryType::ObjectArray:
            fits = std::holds_alternative<ObjectArray>(target);
            break;
        case BinaryType::StringArray:
            fits = std::holds_alternative<StringArray>(target);
            break;
        case BinaryType::PrimitiveArray: {
            const auto* array = std::get_if<PrimitiveArray>(&target);
            fits = array != nullptr && array->type == member.type.primitive;
            break;
        }
        case BinaryType::Object:
        case BinaryType::Primitive:
            break;
        }
        if (!fits) {
            Malformed("member " + member.name + " refers to an object of another kind");
        }
    }

    // A string is written where it is first met; any other object is referred to and written later.
    void WriteReference(std::size_t index) {
        if (ids_[index] == 0 && std::holds_alternative<StringObject>(graph_.Objects()[index])) {
            Assign(index);
            WriteTopLevel(index);
            return;
        }
        if (ids_[index] == 0) {
            Assign(index);
            queue_.push_back(index);
        }
        out_.Record(RecordType::MemberReference);
        out_.Int32(ids_[index]);
    }

    void WriteArrayHeader(RecordType type, std::int32_t id, std::size_t length) {
        if (length > 0x7FFFFFFFu) {
            Malformed("array too long");
        }
        out_.Record(type);
        out_.Int32(id);
        out_.Int32(static_cast<std::int32_t>(length));
    }

    void WritePrimitiveArray(const PrimitiveArray& array, std::int32_t id) {
        if (!IsSupported(array.type)) {
            Malformed("unsupported primitive array type");
        }
        WriteArrayHeader(RecordType::ArraySinglePrimitive, id, array.items.size());
        out_.Byte(static_cast<std::uint8_t>(array.type));
        for (const auto& item : array.items) {
            if (TypeOf(item) != array.type) {
                Malformed("primitive array item of another type");
            }
            out_.Primitive(item);
        }
    }

    void WriteNulls(std::size_t count) {
        if (count == 1) {
            out_.Record(RecordType::ObjectNull);
        } else if (count < 256) {
            out_.Record(RecordType::ObjectNullMultiple256);
            out_.Byte(static_cast<std::uint8_t>(count));
        } else {
            out_.Record(RecordType::ObjectNullMultiple);
            out_.Int32(static_cast<std::int32_t>(count));
        }
    }

    void WriteItems(const std::vector<Value>& items, bool stringsOnly) {
        std::size_t nulls = 0;
        for (const auto& item : items) {
            if (std::holds_alternative<Null>(item)) {
                ++nulls;
                continue;
            }
            if (nulls > 0) {
                WriteNulls(nulls);
                nulls = 0;
            }
            const auto* ref = std::get_if<Ref>(&item);
            if (ref == nullptr) {
                Malformed("array item holds a bare primitive");
            }
            const Object& target = At(*ref);
            if (stringsOnly && !std::holds_alternative<StringObject>(target)) {
                Malformed("string array item is not a string");
            }
            WriteReference(ref->index);
        }
        if (nulls > 0) {
            WriteNulls(nulls);
        }
    }

    const Graph& graph_;
    Output out_;
    std::vector<std::int32_t> ids_;
    std::int32_t nextId_ = 1;
    std::deque<std::size_t> queue_;
    std::map<std::string, std::int32_t> libraries_;
    std::map<std::pair<std::string, std::string>, Layout> layouts_;
};

} // namespace

std::vector<std::uint8_t> Write(const Graph& graph) {
    return Writer(graph).Run();
}

} // namespace game::nrbf
