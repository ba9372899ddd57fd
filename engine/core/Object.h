#pragma once

#include <memory>

namespace engine {

namespace detail {
class World;

// True for a token that was never set, as opposed to one whose owner died.
inline bool NeverSet(const std::weak_ptr<const void>& token) {
    const std::weak_ptr<const void> empty;
    return !token.owner_before(empty) && !empty.owner_before(token);
}
// Logs that a handle or a handler was made for an object the engine has not taken over yet (in its
// constructor): it could never reach the object.
void ReportUnownedTarget(const char* what);
} // namespace detail

// Anything that others may point at and that can die before them: its token expires when it goes. Engine
// objects are one; so are parts of them that can be rebuilt on their own (a running skeleton).
class LifeSource {
public:
    virtual ~LifeSource() = default;
    virtual std::weak_ptr<const void> LifeToken() const = 0;
};

// The base of everything the engine owns and hands out (objects and components). Its life token expires
// the moment the engine frees it, which is what Ref<T> and Event read.
class Object : public LifeSource {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object() override = default;

    std::weak_ptr<const void> LifeToken() const final { return life_; }
    // False once freed, and for an object the engine never took over.
    bool IsAlive() const { return !life_.expired(); }

private:
    friend class detail::World;
    std::weak_ptr<const void> life_;
};

} // namespace engine
