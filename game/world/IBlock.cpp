#include "game/world/IBlock.h"

#include "game/world/Block.h"
#include "game/world/BlockData.h"

namespace game {

BlockType IBlock::Type() const {
    return data_ != nullptr ? data_->Type() : block_->Type();
}
bool IBlock::Breakable() const {
    return data_ != nullptr ? data_->Breakable() : block_->Breakable();
}
int IBlock::SolidLayers() const {
    return data_ != nullptr ? data_->SolidLayers() : block_->SolidLayers();
}
int IBlock::BaseImageID() const {
    return data_ != nullptr ? data_->BaseImageID() : block_->BaseImageID();
}
int IBlock::TopperImageID() const {
    return data_ != nullptr ? data_->TopperImageID() : block_->TopperImageID();
}
bool IBlock::Top() const {
    return data_ != nullptr ? data_->Top() : block_->Top();
}
bool IBlock::OutOfBounds() const {
    return data_ != nullptr ? data_->OutOfBounds() : block_->OutOfBounds();
}
BlockItem IBlock::Item() const {
    return data_ != nullptr ? data_->Item() : block_->Item();
}
const BlockMetaData* IBlock::MetaData() const {
    return data_ != nullptr ? data_->MetaData() : block_->MetaData();
}

} // namespace game
