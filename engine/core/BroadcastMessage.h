#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// Sends a message to every component of the receiver type (usually a small interface) on the object and
// its descendants, depth first in child order. Inactive objects get nothing; disabled components do. The
// receivers are found first, so one that a receiver destroys at once is skipped and one it adds waits for
// the next message. Returns how many were reached.
//
//   BroadcastMessage<LavaAlphaReceiver>(parent, [](LavaAlphaReceiver& r) { r.setLavaAlpha(true); });
template <class Receiver, class Message> std::size_t BroadcastMessage(GameObject& root, Message&& message) {
    std::vector<std::pair<Ref<Component>, Receiver*>> found;
    for (Receiver* receiver : root.GetComponentsInChildren<Receiver>()) {
        if (auto* component = dynamic_cast<Component*>(receiver)) {
            found.emplace_back(Ref<Component>(component), receiver);
        }
    }
    std::size_t reached = 0;
    for (auto& [alive, receiver] : found) {
        if (alive.Get() != nullptr) {
            message(*receiver);
            ++reached;
        }
    }
    return reached;
}

} // namespace engine
