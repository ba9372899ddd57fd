#pragma once

#include "engine/core/Color.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::skeleton {

// A named moment on an animation's timeline.
struct AnimationEvent {
    AnimationEvent() = default;
    AnimationEvent(std::string eventName, float at) : name(std::move(eventName)), time(at) {}

    std::string name;
    float time = 0.0f;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

struct Animation {
    std::string name;
    float duration = 0.0f;              // seconds
    std::vector<AnimationEvent> events; // its event timeline, in time order

    // The first event of that exact name, or none.
    const AnimationEvent* FindEvent(std::string_view eventName) const;
};

struct SlotData {
    std::string name;
    Color color = Color::White();
    std::string attachmentName; // shown in the setup pose; empty for none
};

// Something a slot can show.
class Attachment {
public:
    explicit Attachment(std::string name) : name_(std::move(name)) {}
    Attachment(const Attachment&) = default;
    Attachment& operator=(const Attachment&) = default;
    virtual ~Attachment() = default;
    const std::string& name() const { return name_; }
    virtual std::shared_ptr<Attachment> Copy() const;
    // The same attachment under another name (the copies a repack makes keep their image).
    std::shared_ptr<Attachment> CopyNamed(std::string name) const;

private:
    std::string name_;
};

// A rectangle showing one sprite, placed in its slot by an offset, a rotation and a size.
class RegionAttachment final : public Attachment {
public:
    RegionAttachment(std::string name, std::string spriteName, float width, float height);

    // An attachment showing a sprite, drawn with the named shader.
    static std::shared_ptr<RegionAttachment> FromSprite(std::string name, std::string spriteName, float width,
                                                        float height, std::string shaderName);
    // The same, sized as the sprite catalogue says (an unknown sprite shows its placeholder's size).
    static std::shared_ptr<RegionAttachment> FromSprite(std::string name, std::string spriteName,
                                                        std::string shaderName);

    std::shared_ptr<Attachment> Copy() const override;

    const std::string& spriteName() const { return spriteName_; }
    const std::string& shaderName() const { return shaderName_; }
    void SetShaderName(std::string shader) { shaderName_ = std::move(shader); }
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f; // degrees
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float width = 0.0f;
    float height = 0.0f;
    Color color = Color::White();
    // Where the region lies in a repacked texture (pixels); empty until repacked.
    std::string atlasPage;
    int atlasX = 0;
    int atlasY = 0;

    // The four corners (x, y pairs: bottom left, top left, top right, bottom right) in slot space, after a
    // change of offset, rotation, scale or size.
    void UpdateOffset();
    const std::array<float, 8>& offsets() const { return offsets_; }

private:
    std::string spriteName_;
    std::string shaderName_;
    std::array<float, 8> offsets_{};
};

// Attachments by slot and name.
class Skin {
public:
    explicit Skin(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetAttachment(int slotIndex, const std::string& name, std::shared_ptr<Attachment> attachment);
    std::shared_ptr<Attachment> GetAttachment(int slotIndex, std::string_view name) const;
    bool RemoveAttachment(int slotIndex, std::string_view name);
    // Adds every entry of the other skin (the attachments are shared, not copied), replacing same keys.
    void AddEntries(const Skin& other);
    std::size_t Count() const { return entries_.size(); }

    struct Entry {
        int slotIndex;
        std::string name;
        std::shared_ptr<Attachment> attachment;
    };
    std::vector<Entry> Entries() const;

private:
    std::string name_;
    std::map<std::pair<int, std::string>, std::shared_ptr<Attachment>, std::less<>> entries_;
};

// What a skeleton is made from: its slots, skins (one named "default" holds the shared attachments) and
// animations. Content builds these records and registers them by resource path.
class SkeletonData {
public:
    static constexpr std::string_view DefaultSkinName = "default";

    std::string name;
    std::vector<SlotData> slots;
    std::vector<std::shared_ptr<Skin>> skins;
    std::vector<Animation> animations;

    // None for an unknown name: the caller decides what to do.
    const Animation* FindAnimation(std::string_view animationName) const;
    int FindSlotIndex(std::string_view slotName) const; // -1 when absent
    std::shared_ptr<Skin> FindSkin(std::string_view skinName) const;
    std::shared_ptr<Skin> DefaultSkin() const { return FindSkin(DefaultSkinName); }
};

} // namespace engine::skeleton
