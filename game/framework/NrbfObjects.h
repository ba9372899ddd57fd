#pragma once

#include "game/framework/NrbfGraph.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Building and reading the objects of a graph the way a standard writer of the format lays them out: classes
// with typed members, the generic list class and the bit-array class of the system library.
namespace game::nrbf {

inline constexpr std::string_view BitArrayClass = "System.Collections.BitArray";

// The name of a property's backing field, "<Name>k__BackingField", and of a member inherited from a base
// class, "Base+Name", as a standard writer of the format names them.
std::string BackingFieldName(std::string_view property);
std::string InheritedMemberName(std::string_view base, std::string_view member);

// "System.Collections.Generic.List`1[[Item, library]]".
std::string ListClassName(std::string_view itemClass, std::string_view itemLibrary);

// A graph that does not have the shape a mapping expects.
class MappingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Appends the members of one class object in order.
class ClassBuilder {
public:
    ClassBuilder(Graph& graph, std::string name, std::string library);

    ClassBuilder& Primitive(std::string name, nrbf::Primitive value);
    // A string member; none is a null member.
    ClassBuilder& String(std::string name, const std::optional<std::string>& value);
    ClassBuilder& Member(std::string name, MemberType type, Value value);

    Ref Add();

private:
    Graph& graph_;
    ClassObject object_;
};

// The generic list: _items (an array whose length is the list's capacity), _size and _version.
Ref AddInt32List(Graph& graph, const std::string& className, const std::vector<std::int32_t>& items);
Ref AddObjectList(Graph& graph, const std::string& className, const std::vector<Value>& items);
// The capacity a list reaches when its items are appended one by one: 0, then 4, doubling.
std::size_t ListCapacity(std::size_t size);

// The bit array: m_array (32-bit words; bit i is bit i mod 32 of word i div 32), m_length and _version.
Ref AddBitArray(Graph& graph, const std::vector<std::int32_t>& words, std::int32_t length);

Ref AddStringArray(Graph& graph, const std::optional<std::vector<std::string>>& items);
Ref AddInt32Array(Graph& graph, const std::vector<std::int32_t>& items);

// Reads the members of one class object by name. A member is found under its own name, as the backing
// field of a property ("<Name>k__BackingField") or as a member inherited from a base class ("Base+Name").
// A missing member or one of another type throws MappingError.
class ClassView {
public:
    ClassView(const Graph& graph, Ref ref);

    const ClassObject& Object() const { return *object_; }
    const std::string& Name() const { return object_->name; }
    const nrbf::Member* Find(std::string_view name) const;
    const nrbf::Member& Get(std::string_view name) const;

    bool Bool(std::string_view name) const;
    std::int32_t Int32(std::string_view name) const;
    std::uint32_t UInt32(std::string_view name) const;
    float Single(std::string_view name) const;
    std::optional<std::string> String(std::string_view name) const;
    // The object a reference member points at; none for a null member.
    std::optional<Ref> Reference(std::string_view name) const;
    std::optional<ClassView> Class(std::string_view name) const;
    // A primitive member that must be of the given type.
    nrbf::Primitive PrimitiveOf(std::string_view name, PrimitiveType type) const;

    const Graph& graph() const { return *graph_; }

private:
    const Graph* graph_;
    const ClassObject* object_;
};

// The items of a generic list; a size outside the capacity throws MappingError.
std::vector<std::int32_t> ReadInt32List(const ClassView& list);
std::vector<Value> ReadObjectList(const ClassView& list);

struct BitArrayContents {
    std::vector<std::int32_t> words;
    std::int32_t length = 0; // fitted to the words held: 0 to 32 × words
};
BitArrayContents ReadBitArray(const ClassView& bits);

std::vector<std::int32_t> ReadInt32Array(const Graph& graph, Ref ref);
// None when the reference is empty; a null item reads as none.
std::optional<std::vector<std::optional<std::string>>> ReadStringArray(const Graph& graph,
                                                                       std::optional<Ref> ref);

} // namespace game::nrbf
