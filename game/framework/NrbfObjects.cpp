#include "game/framework/NrbfObjects.h"

#include <algorithm>

namespace game::nrbf {
namespace {

[[noreturn]] void Mismatch(const std::string& what) {
    throw MappingError(what);
}

std::vector<std::int32_t> Int32Items(const PrimitiveArray& array) {
    std::vector<std::int32_t> items;
    items.reserve(array.items.size());
    for (const auto& item : array.items) {
        items.push_back(std::get<std::int32_t>(item));
    }
    return items;
}

} // namespace

std::string BackingFieldName(std::string_view property) {
    std::string name;
    name.reserve(property.size() + 18);
    name.append("<").append(property).append(">k__BackingField");
    return name;
}

std::string InheritedMemberName(std::string_view base, std::string_view member) {
    std::string name;
    name.reserve(base.size() + member.size() + 1);
    name.append(base).append("+").append(member);
    return name;
}

std::string ListClassName(std::string_view itemClass, std::string_view itemLibrary) {
    return "System.Collections.Generic.List`1[[" + std::string(itemClass) + ", " + std::string(itemLibrary) +
           "]]";
}

ClassBuilder::ClassBuilder(Graph& graph, std::string name, std::string library)
    : graph_(graph), object_{std::move(name), std::move(library), {}} {}

ClassBuilder& ClassBuilder::Primitive(std::string name, nrbf::Primitive value) {
    const PrimitiveType type = TypeOf(value);
    object_.members.push_back({std::move(name), MemberType::Of(type), value});
    return *this;
}

ClassBuilder& ClassBuilder::String(std::string name, const std::optional<std::string>& value) {
    const Value member = value ? Value{graph_.AddString(*value)} : Value{Null{}};
    object_.members.push_back({std::move(name), MemberType::String(), member});
    return *this;
}

ClassBuilder& ClassBuilder::Member(std::string name, MemberType type, Value value) {
    object_.members.push_back({std::move(name), std::move(type), std::move(value)});
    return *this;
}

Ref ClassBuilder::Add() {
    return graph_.Add(std::move(object_));
}

std::size_t ListCapacity(std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::size_t capacity = 4;
    while (capacity < size) {
        capacity *= 2;
    }
    return capacity;
}

Ref AddInt32List(Graph& graph, const std::string& className, const std::vector<std::int32_t>& items) {
    PrimitiveArray array{PrimitiveType::Int32, {}};
    array.items.reserve(ListCapacity(items.size()));
    for (const std::int32_t item : items) {
        array.items.emplace_back(item);
    }
    array.items.resize(ListCapacity(items.size()), std::int32_t{0});
    const Ref itemsRef = graph.Add(std::move(array));
    const auto size = static_cast<std::int32_t>(items.size());
    return ClassBuilder(graph, className, "")
        .Member("_items", MemberType::PrimitiveArray(PrimitiveType::Int32), itemsRef)
        .Primitive("_size", size)
        .Primitive("_version", size)
        .Add();
}

Ref AddObjectList(Graph& graph, const std::string& className, const std::vector<Value>& items) {
    ObjectArray array{items};
    array.items.resize(ListCapacity(items.size()), Null{});
    const Ref itemsRef = graph.Add(std::move(array));
    const auto size = static_cast<std::int32_t>(items.size());
    return ClassBuilder(graph, className, "")
        .Member("_items", MemberType::ObjectArray(), itemsRef)
        .Primitive("_size", size)
        .Primitive("_version", size)
        .Add();
}

Ref AddBitArray(Graph& graph, const std::vector<std::int32_t>& words, std::int32_t length) {
    const Ref array = AddInt32Array(graph, words);
    return ClassBuilder(graph, std::string(BitArrayClass), "")
        .Member("m_array", MemberType::PrimitiveArray(PrimitiveType::Int32), array)
        .Primitive("m_length", length)
        .Primitive("_version", std::int32_t{0})
        .Add();
}

Ref AddStringArray(Graph& graph, const std::optional<std::vector<std::string>>& items) {
    StringArray array;
    if (items) {
        for (const auto& item : *items) {
            array.items.emplace_back(graph.AddString(item));
        }
    }
    return graph.Add(std::move(array));
}

Ref AddInt32Array(Graph& graph, const std::vector<std::int32_t>& items) {
    PrimitiveArray array{PrimitiveType::Int32, {}};
    array.items.reserve(items.size());
    for (const std::int32_t item : items) {
        array.items.emplace_back(item);
    }
    return graph.Add(std::move(array));
}

ClassView::ClassView(const Graph& graph, Ref ref) : graph_(&graph), object_(graph.Get<ClassObject>(ref)) {
    if (object_ == nullptr) {
        Mismatch("expected a class object");
    }
}

const nrbf::Member* ClassView::Find(std::string_view name) const {
    const std::string property = BackingFieldName(name);
    const std::string inherited = InheritedMemberName({}, name);
    for (const auto& member : object_->members) {
        if (member.name == name || member.name == property) {
            return &member;
        }
    }
    for (const auto& member : object_->members) {
        if (member.name.size() > inherited.size() && member.name.ends_with(inherited)) {
            return &member;
        }
    }
    return nullptr;
}

const nrbf::Member& ClassView::Get(std::string_view name) const {
    const nrbf::Member* member = Find(name);
    if (member == nullptr) {
        Mismatch(object_->name + " has no member " + std::string(name));
    }
    return *member;
}

nrbf::Primitive ClassView::PrimitiveOf(std::string_view name, PrimitiveType type) const {
    const nrbf::Member& member = Get(name);
    const auto* value = std::get_if<nrbf::Primitive>(&member.value);
    if (member.type.binaryType != BinaryType::Primitive || value == nullptr || TypeOf(*value) != type) {
        Mismatch(object_->name + "." + std::string(name) + " is not a " + std::string(NameOf(type)));
    }
    return *value;
}

bool ClassView::Bool(std::string_view name) const {
    return std::get<bool>(PrimitiveOf(name, PrimitiveType::Boolean));
}

std::int32_t ClassView::Int32(std::string_view name) const {
    return std::get<std::int32_t>(PrimitiveOf(name, PrimitiveType::Int32));
}

std::uint32_t ClassView::UInt32(std::string_view name) const {
    return std::get<std::uint32_t>(PrimitiveOf(name, PrimitiveType::UInt32));
}

float ClassView::Single(std::string_view name) const {
    return std::get<float>(PrimitiveOf(name, PrimitiveType::Single));
}

std::optional<Ref> ClassView::Reference(std::string_view name) const {
    const nrbf::Member& member = Get(name);
    if (member.type.binaryType == BinaryType::Primitive) {
        Mismatch(object_->name + "." + std::string(name) + " is not a reference");
    }
    if (const auto* ref = std::get_if<Ref>(&member.value)) {
        return *ref;
    }
    return std::nullopt;
}

std::optional<std::string> ClassView::String(std::string_view name) const {
    const auto ref = Reference(name);
    if (!ref) {
        return std::nullopt;
    }
    const auto* text = graph_->Get<StringObject>(*ref);
    if (text == nullptr) {
        Mismatch(object_->name + "." + std::string(name) + " is not a string");
    }
    return text->value;
}

std::optional<ClassView> ClassView::Class(std::string_view name) const {
    const auto ref = Reference(name);
    if (!ref) {
        return std::nullopt;
    }
    return ClassView(*graph_, *ref);
}

namespace {

std::size_t ListSize(const ClassView& list, std::size_t capacity) {
    const std::int32_t size = list.Int32("_size");
    if (size < 0 || static_cast<std::size_t>(size) > capacity) {
        Mismatch(list.Name() + " has a size outside its capacity");
    }
    return static_cast<std::size_t>(size);
}

} // namespace

std::vector<std::int32_t> ReadInt32List(const ClassView& list) {
    const auto ref = list.Reference("_items");
    const auto* array = ref ? list.graph().Get<PrimitiveArray>(*ref) : nullptr;
    if (array == nullptr || array->type != PrimitiveType::Int32) {
        Mismatch(list.Name() + " does not hold 32-bit items");
    }
    auto items = Int32Items(*array);
    items.resize(ListSize(list, items.size()));
    return items;
}

std::vector<Value> ReadObjectList(const ClassView& list) {
    const auto ref = list.Reference("_items");
    const auto* array = ref ? list.graph().Get<ObjectArray>(*ref) : nullptr;
    if (array == nullptr) {
        Mismatch(list.Name() + " does not hold objects");
    }
    const std::size_t size = ListSize(list, array->items.size());
    return {array->items.begin(), array->items.begin() + static_cast<std::ptrdiff_t>(size)};
}

BitArrayContents ReadBitArray(const ClassView& bits) {
    if (bits.Name() != BitArrayClass) {
        Mismatch(bits.Name() + " is not a bit array");
    }
    BitArrayContents contents;
    const auto ref = bits.Reference("m_array");
    if (ref) {
        contents.words = ReadInt32Array(bits.graph(), *ref);
    }
    const std::int64_t held = static_cast<std::int64_t>(contents.words.size()) * 32;
    contents.length = static_cast<std::int32_t>(std::clamp<std::int64_t>(bits.Int32("m_length"), 0, held));
    return contents;
}

std::vector<std::int32_t> ReadInt32Array(const Graph& graph, Ref ref) {
    const auto* array = graph.Get<PrimitiveArray>(ref);
    if (array == nullptr || array->type != PrimitiveType::Int32) {
        Mismatch("expected an array of 32-bit integers");
    }
    return Int32Items(*array);
}

std::optional<std::vector<std::optional<std::string>>> ReadStringArray(const Graph& graph,
                                                                       std::optional<Ref> ref) {
    if (!ref) {
        return std::nullopt;
    }
    const auto* array = graph.Get<StringArray>(*ref);
    if (array == nullptr) {
        Mismatch("expected an array of strings");
    }
    std::vector<std::optional<std::string>> items;
    items.reserve(array->items.size());
    for (const auto& item : array->items) {
        const auto* itemRef = std::get_if<Ref>(&item);
        const auto* text = itemRef ? graph.Get<StringObject>(*itemRef) : nullptr;
        if (itemRef != nullptr && text == nullptr) {
            Mismatch("a string array holds an object that is not a string");
        }
        items.push_back(text ? std::optional<std::string>(text->value) : std::nullopt);
    }
    return items;
}

} // namespace game::nrbf
