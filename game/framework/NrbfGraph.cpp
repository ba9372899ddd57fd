#include "game/framework/NrbfGraph.h"

#include <cstring>
#include <unordered_map>

namespace game::nrbf {

bool IsSupported(PrimitiveType type) {
    return SizeOf(type) != 0;
}

std::size_t SizeOf(PrimitiveType type) {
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
        return 8;
    default:
        return 0;
    }
}

std::string_view NameOf(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
        return "Boolean";
    case PrimitiveType::Byte:
        return "Byte";
    case PrimitiveType::Char:
        return "Char";
    case PrimitiveType::Decimal:
        return "Decimal";
    case PrimitiveType::Double:
        return "Double";
    case PrimitiveType::Int16:
        return "Int16";
    case PrimitiveType::Int32:
        return "Int32";
    case PrimitiveType::Int64:
        return "Int64";
    case PrimitiveType::SByte:
        return "SByte";
    case PrimitiveType::Single:
        return "Single";
    case PrimitiveType::TimeSpan:
        return "TimeSpan";
    case PrimitiveType::DateTime:
        return "DateTime";
    case PrimitiveType::UInt16:
        return "UInt16";
    case PrimitiveType::UInt32:
        return "UInt32";
    case PrimitiveType::UInt64:
        return "UInt64";
    case PrimitiveType::Null:
        return "Null";
    case PrimitiveType::String:
        return "String";
    }
    return "?";
}

PrimitiveType TypeOf(const Primitive& value) {
    static constexpr PrimitiveType Types[] = {
        PrimitiveType::Boolean, PrimitiveType::Byte,   PrimitiveType::SByte,  PrimitiveType::Int16,
        PrimitiveType::UInt16,  PrimitiveType::Int32,  PrimitiveType::UInt32, PrimitiveType::Int64,
        PrimitiveType::UInt64,  PrimitiveType::Single, PrimitiveType::Double,
    };
    static_assert(std::size(Types) == std::variant_size_v<Primitive>);
    return Types[value.index()];
}

const Member* ClassObject::Find(std::string_view memberName) const {
    for (const auto& member : members) {
        if (member.name == memberName) {
            return &member;
        }
    }
    return nullptr;
}

Ref Graph::Add(Object object) {
    objects_.push_back(std::move(object));
    return Ref{objects_.size() - 1};
}

namespace {

// Floats compare by their bits so that NaN payloads and signed zeros count as stored.
bool SamePrimitive(const Primitive& a, const Primitive& b) {
    if (a.index() != b.index()) {
        return false;
    }
    return std::visit(
        [&](const auto& left) {
            using T = std::decay_t<decltype(left)>;
            const T right = std::get<T>(b);
            return std::memcmp(&left, &right, sizeof(T)) == 0;
        },
        a);
}

class Matcher {
public:
    Matcher(const Graph& a, const Graph& b) : a_(a), b_(b) {}

    bool Match(Ref left, Ref right) {
        if (!a_.Contains(left) || !b_.Contains(right)) {
            return false;
        }
        const auto [forward, isNewLeft] = leftToRight_.emplace(left.index, right.index);
        const auto [backward, isNewRight] = rightToLeft_.emplace(right.index, left.index);
        if (!isNewLeft || !isNewRight) {
            return forward->second == right.index && backward->second == left.index;
        }
        return MatchObjects(a_[left], b_[right]);
    }

private:
    bool MatchValues(const Value& left, const Value& right) {
        if (left.index() != right.index()) {
            return false;
        }
        if (const auto* p = std::get_if<Primitive>(&left)) {
            return SamePrimitive(*p, std::get<Primitive>(right));
        }
        if (const auto* r = std::get_if<Ref>(&left)) {
            return Match(*r, std::get<Ref>(right));
        }
        return true;
    }

    bool MatchItems(const std::vector<Value>& left, const std::vector<Value>& right) {
        if (left.size() != right.size()) {
            return false;
        }
        for (std::size_t i = 0; i < left.size(); ++i) {
            if (!MatchValues(left[i], right[i])) {
                return false;
            }
        }
        return true;
    }

    bool MatchObjects(const Object& left, const Object& right) {
        if (left.index() != right.index()) {
            return false;
        }
        if (const auto* c = std::get_if<ClassObject>(&left)) {
            const auto& d = std::get<ClassObject>(right);
            if (c->name != d.name || c->library != d.library || c->members.size() != d.members.size()) {
                return false;
            }
            for (std::size_t i = 0; i < c->members.size(); ++i) {
                const auto& m = c->members[i];
                const auto& n = d.members[i];
                if (m.name != n.name || !(m.type == n.type) || !MatchValues(m.value, n.value)) {
                    return false;
                }
            }
            return true;
        }
        if (const auto* s = std::get_if<StringObject>(&left)) {
            return s->value == std::get<StringObject>(right).value;
        }
        if (const auto* p = std::get_if<PrimitiveArray>(&left)) {
            const auto& q = std::get<PrimitiveArray>(right);
            if (p->type != q.type || p->items.size() != q.items.size()) {
                return false;
            }
            for (std::size_t i = 0; i < p->items.size(); ++i) {
                if (!SamePrimitive(p->items[i], q.items[i])) {
                    return false;
                }
            }
            return true;
        }
        if (const auto* s = std::get_if<StringArray>(&left)) {
            return MatchItems(s->items, std::get<StringArray>(right).items);
        }
        return MatchItems(std::get<ObjectArray>(left).items, std::get<ObjectArray>(right).items);
    }

    const Graph& a_;
    const Graph& b_;
    std::unordered_map<std::size_t, std::size_t> leftToRight_;
    std::unordered_map<std::size_t, std::size_t> rightToLeft_;
};

} // namespace

bool Equivalent(const Graph& a, const Graph& b) {
    return Matcher(a, b).Match(a.Root(), b.Root());
}

} // namespace game::nrbf
