#include "engine/skeleton/Skeleton.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine::skeleton {

namespace {

std::shared_ptr<const SkeletonData> OrEmpty(std::shared_ptr<const SkeletonData> data) {
    if (data) {
        return data;
    }
    Log::Error("A skeleton was made without skeleton data; it has no slots or animations");
    return std::make_shared<const SkeletonData>();
}

} // namespace

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(OrEmpty(std::move(data))) {
    slots_.reserve(data_->slots.size());
    for (std::size_t i = 0; i < data_->slots.size(); ++i) {
        slots_.emplace_back(data_->slots[i], static_cast<int>(i));
    }
    SetSlotsToSetupPose();
}

Slot* Skeleton::FindSlot(std::string_view name) {
    for (auto& slot : slots_) {
        if (slot.data().name == name) {
            return &slot;
        }
    }
    return nullptr;
}

const Slot* Skeleton::FindSlot(std::string_view name) const {
    return const_cast<Skeleton*>(this)->FindSlot(name);
}

bool Skeleton::SetSkin(std::string_view name) {
    auto skin = data_->FindSkin(name);
    if (!skin) {
        Log::Error(Format("Skin not found: {0} (skeleton {1})", name, data_->name));
        return false;
    }
    SetSkin(std::move(skin));
    return true;
}

void Skeleton::SetSkin(std::shared_ptr<Skin> skin) {
    skin_ = std::move(skin);
    for (auto& slot : slots_) {
        const std::string name = slot.attachment() ? slot.attachment()->name() : slot.data().attachmentName;
        if (!name.empty()) {
            if (auto found = GetAttachment(slot.index(), name)) {
                slot.SetAttachment(std::move(found));
            }
        }
    }
}

std::shared_ptr<Skin> Skeleton::MakeSkinOwn(bool includeDefaultSkin) {
    auto own = std::make_shared<Skin>(skin_ ? skin_->name() : std::string(SkeletonData::DefaultSkinName));
    if (includeDefaultSkin) {
        if (const auto defaults = data_->DefaultSkin()) {
            own->AddEntries(*defaults);
        }
    }
    if (skin_) {
        own->AddEntries(*skin_);
    }
    SetSkin(own);
    return own;
}

std::shared_ptr<Attachment> Skeleton::GetAttachment(int slotIndex, std::string_view name) const {
    if (skin_) {
        if (auto found = skin_->GetAttachment(slotIndex, name)) {
            return found;
        }
    }
    if (const auto defaults = data_->DefaultSkin()) {
        return defaults->GetAttachment(slotIndex, name);
    }
    return nullptr;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
    Slot* slot = FindSlot(slotName);
    if (slot == nullptr) {
        Log::Error(Format("Slot not found: {0} (skeleton {1})", slotName, data_->name));
        return false;
    }
    if (attachmentName.empty()) {
        slot->SetAttachment(nullptr);
        return true;
    }
    auto attachment = GetAttachment(slot->index(), attachmentName);
    if (!attachment) {
        Log::Error(Format("Attachment not found: {0} in slot {1} (skeleton {2})", attachmentName, slotName,
                          data_->name));
        return false;
    }
    slot->SetAttachment(std::move(attachment));
    return true;
}

void Skeleton::SetToSetupPose() {
    SetSlotsToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    for (auto& slot : slots_) {
        slot.color = slot.data().color;
        const std::string& name = slot.data().attachmentName;
        slot.SetAttachment(name.empty() ? nullptr : GetAttachment(slot.index(), name));
    }
}

} // namespace engine::skeleton
