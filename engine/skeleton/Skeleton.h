#pragma once

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonData.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine::skeleton {

// One slot of a running skeleton: its colour and the attachment it shows.
class Slot {
public:
    Slot(const SlotData& data, int index) : color(data.color), data_(&data), index_(index) {}

    const SlotData& data() const { return *data_; }
    int index() const { return index_; }
    const std::shared_ptr<Attachment>& attachment() const { return attachment_; }
    void SetAttachment(std::shared_ptr<Attachment> attachment) { attachment_ = std::move(attachment); }

    Color color;

private:
    const SlotData* data_;
    int index_;
    std::shared_ptr<Attachment> attachment_;
};

// A running skeleton made from shared data: a colour of its own, slots and the skin it wears. Attachments
// are looked up in its skin first, then in the data's default skin. It has a life of its own (it goes with
// its owner, and when new data rebuilds it), so a tween of its colour ends with it.
class Skeleton final : public HasColor, public LifeSource {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    std::weak_ptr<const void> LifeToken() const override { return life_; }

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    // The colour of the whole skeleton (tint and alpha).
    Color GetColor() const override { return color_; }
    void SetColor(const Color& color) override { color_ = color; }

    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    Slot* FindSlot(std::string_view name);
    const Slot* FindSlot(std::string_view name) const;

    const std::shared_ptr<Skin>& skin() const { return skin_; }
    // Wears a skin of the data by name; false (and a log line) when the data has none of that name.
    bool SetSkin(std::string_view name);
    // Wears any skin (a copy of its own, a repacked one); the slots' attachments are looked up again by name.
    void SetSkin(std::shared_ptr<Skin> skin);
    // Gives the skeleton a copy of its current skin of its own, so changes to it reach no other skeleton made
    // from the same data; the attachments themselves are shared. With includeDefaultSkin the default skin's
    // entries are copied in first.
    std::shared_ptr<Skin> MakeSkinOwn(bool includeDefaultSkin);

    std::shared_ptr<Attachment> GetAttachment(int slotIndex, std::string_view name) const;
    // Shows the named attachment in a slot; an empty name empties it. False (and a log line) for an unknown
    // slot or attachment.
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);

    // Slots back to their setup colours and attachments.
    void SetToSetupPose();
    void SetSlotsToSetupPose();

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Slot> slots_;
    std::shared_ptr<Skin> skin_;
    Color color_ = Color::White();
    std::shared_ptr<const void> life_ = std::make_shared<char>();
};

} // namespace engine::skeleton
