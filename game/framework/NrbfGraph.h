#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The object graph of the binary format published as MS-NRBF, as far as the game stores it: class objects
// with typed members, strings, and single-dimension arrays of primitives, strings and objects.
namespace game::nrbf {

enum class PrimitiveType : std::uint8_t {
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
    Null = 17,
    String = 18,
};

// The fixed-size primitives the codec reads and writes; the others decode as failures.
bool IsSupported(PrimitiveType type);
std::size_t SizeOf(PrimitiveType type);
std::string_view NameOf(PrimitiveType type);

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

using Primitive = std::variant<bool, std::uint8_t, std::int8_t, std::int16_t, std::uint16_t, std::int32_t,
                               std::uint32_t, std::int64_t, std::uint64_t, float, double>;
PrimitiveType TypeOf(const Primitive& value);

// An object of the graph, by its position in Graph::Objects().
struct Ref {
    std::size_t index = 0;
    bool operator==(const Ref&) const = default;
};

struct Null {
    bool operator==(const Null&) const = default;
};

using Value = std::variant<Null, Primitive, Ref>;

// The declared type of a member: what the class record says about it.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32; // Primitive and PrimitiveArray
    std::string className;                          // SystemClass and Class
    std::string library;                            // Class

    static MemberType Of(PrimitiveType type) { return {BinaryType::Primitive, type, {}, {}}; }
    static MemberType String() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
    static MemberType Object() { return {BinaryType::Object, PrimitiveType::Int32, {}, {}}; }
    static MemberType SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}};
    }
    static MemberType Class(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
    }
    static MemberType ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::Int32, {}, {}}; }
    static MemberType StringArray() { return {BinaryType::StringArray, PrimitiveType::Int32, {}, {}}; }
    static MemberType PrimitiveArray(PrimitiveType type) {
        return {BinaryType::PrimitiveArray, type, {}, {}};
    }

    bool operator==(const MemberType&) const = default;
};

struct Member {
    std::string name;
    MemberType type;
    Value value;
};

struct ClassObject {
    std::string name;
    std::string library; // empty for a class of the system library
    std::vector<Member> members;

    bool IsSystem() const { return library.empty(); }
    const Member* Find(std::string_view memberName) const;
};

struct StringObject {
    std::string value;
};

struct PrimitiveArray {
    PrimitiveType type = PrimitiveType::Int32;
    std::vector<Primitive> items;
};

// Items are Null or references to strings.
struct StringArray {
    std::vector<Value> items;
};

// Items are Null or references to objects.
struct ObjectArray {
    std::vector<Value> items;
};

using Object = std::variant<ClassObject, StringObject, PrimitiveArray, StringArray, ObjectArray>;

class Graph {
public:
    Ref Add(Object object);
    Ref AddString(std::string value) { return Add(StringObject{std::move(value)}); }

    const Object& operator[](Ref ref) const { return objects_.at(ref.index); }
    Object& operator[](Ref ref) { return objects_.at(ref.index); }
    bool Contains(Ref ref) const { return ref.index < objects_.size(); }
    std::size_t Size() const { return objects_.size(); }
    const std::vector<Object>& Objects() const { return objects_; }

    // The object of that kind, or null when the reference is out of range or names another kind.
    template <class T> const T* Get(Ref ref) const {
        return Contains(ref) ? std::get_if<T>(&objects_[ref.index]) : nullptr;
    }
    template <class T> T* Get(Ref ref) {
        return Contains(ref) ? std::get_if<T>(&objects_[ref.index]) : nullptr;
    }

    Ref Root() const { return root_; }
    void SetRoot(Ref root) { root_ = root; }

    void Reserve(std::size_t count) { objects_.reserve(count); }

private:
    std::vector<Object> objects_;
    Ref root_;
};

// Whether two graphs hold the same objects reachable from their roots, with the same sharing, whatever the
// order of their objects.
bool Equivalent(const Graph& a, const Graph& b);

} // namespace game::nrbf
