#include "engine/skeleton/SkeletonData.h"

#include "engine/render/SpriteCatalogue.h"

#include <cmath>
#include <numbers>

namespace engine::skeleton {

const AnimationEvent* Animation::FindEvent(std::string_view eventName) const {
    for (const auto& e : events) {
        if (e.name == eventName) {
            return &e;
        }
    }
    return nullptr;
}

std::shared_ptr<Attachment> Attachment::Copy() const {
    return std::make_shared<Attachment>(*this);
}

std::shared_ptr<Attachment> Attachment::CopyNamed(std::string name) const {
    auto copy = Copy();
    copy->name_ = std::move(name);
    return copy;
}

RegionAttachment::RegionAttachment(std::string name, std::string spriteName, float w, float h)
    : Attachment(std::move(name)), width(w), height(h), spriteName_(std::move(spriteName)) {
    UpdateOffset();
}

std::shared_ptr<RegionAttachment> RegionAttachment::FromSprite(std::string name, std::string spriteName,
                                                               float w, float h, std::string shaderName) {
    auto region = std::make_shared<RegionAttachment>(std::move(name), std::move(spriteName), w, h);
    region->shaderName_ = std::move(shaderName);
    return region;
}

std::shared_ptr<RegionAttachment> RegionAttachment::FromSprite(std::string name, std::string spriteName,
                                                               std::string shaderName) {
    const SpriteInfo sprite = SpriteCatalogue::Get(spriteName);
    return FromSprite(std::move(name), std::move(spriteName), sprite.size.x, sprite.size.y,
                      std::move(shaderName));
}

std::shared_ptr<Attachment> RegionAttachment::Copy() const {
    return std::make_shared<RegionAttachment>(*this);
}

void RegionAttachment::UpdateOffset() {
    const float halfW = width * scaleX / 2.0f;
    const float halfH = height * scaleY / 2.0f;
    const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const std::array<std::pair<float, float>, 4> corners{
        {{-halfW, -halfH}, {-halfW, halfH}, {halfW, halfH}, {halfW, -halfH}}};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto [cx, cy] = corners[i];
        offsets_[2 * i] = x + cx * c - cy * s;
        offsets_[2 * i + 1] = y + cx * s + cy * c;
    }
}

void Skin::SetAttachment(int slotIndex, const std::string& name, std::shared_ptr<Attachment> attachment) {
    entries_[{slotIndex, name}] = std::move(attachment);
}

std::shared_ptr<Attachment> Skin::GetAttachment(int slotIndex, std::string_view name) const {
    const auto it = entries_.find(std::pair<int, std::string>{slotIndex, std::string(name)});
    return it == entries_.end() ? nullptr : it->second;
}

bool Skin::RemoveAttachment(int slotIndex, std::string_view name) {
    return entries_.erase(std::pair<int, std::string>{slotIndex, std::string(name)}) > 0;
}

void Skin::AddEntries(const Skin& other) {
    for (const auto& [key, attachment] : other.entries_) {
        entries_[key] = attachment;
    }
}

std::vector<Skin::Entry> Skin::Entries() const {
    std::vector<Entry> result;
    result.reserve(entries_.size());
    for (const auto& [key, attachment] : entries_) {
        result.push_back(Entry{key.first, key.second, attachment});
    }
    return result;
}

const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
    for (const auto& a : animations) {
        if (a.name == animationName) {
            return &a;
        }
    }
    return nullptr;
}

int SkeletonData::FindSlotIndex(std::string_view slotName) const {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == slotName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::shared_ptr<Skin> SkeletonData::FindSkin(std::string_view skinName) const {
    for (const auto& s : skins) {
        if (s && s->name() == skinName) {
            return s;
        }
    }
    return nullptr;
}

} // namespace engine::skeleton
