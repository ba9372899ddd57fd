#include "engine/skeleton/Repack.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine::skeleton {

namespace {

struct Item {
    std::size_t entry;
    int width;
    int height;
};

int Pixels(float size) {
    return std::max(1, static_cast<int>(std::ceil(size)));
}

} // namespace

RepackedSkin Repack(const Skin& source, std::string name, std::string shaderName, int maxSize, int padding) {
    const std::vector<Skin::Entry> entries = source.Entries();
    std::vector<Item> items;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (const auto* region = dynamic_cast<const RegionAttachment*>(entries[i].attachment.get())) {
            items.push_back(
                {i, Pixels(region->width * region->scaleX), Pixels(region->height * region->scaleY)});
        }
    }
    // Tallest first, in rows: a simple shelf packing is plenty for a handful of regions.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.height > b.height; });

    RepackedSkin result;
    result.texture = std::make_shared<AtlasTexture>();
    result.texture->name = name;
    result.skin = std::make_shared<Skin>(name);
    std::vector<const AtlasTexture::Region*> placed(entries.size(), nullptr);
    result.texture->regions.reserve(items.size());

    int x = padding;
    int y = padding;
    int rowHeight = 0;
    for (const Item& item : items) {
        if (x + item.width + padding > maxSize) {
            x = padding;
            y += rowHeight + padding;
            rowHeight = 0;
        }
        if (x + item.width + padding > maxSize || y + item.height + padding > maxSize) {
            Log::Warning(Format("Region {0} does not fit a {1} pixel texture; it keeps its own image",
                                entries[item.entry].name, maxSize));
            continue;
        }
        const auto& e = entries[item.entry];
        const auto* region = static_cast<const RegionAttachment*>(e.attachment.get());
        result.texture->regions.push_back(
            {e.slotIndex, e.name, region->spriteName(), x, y, item.width, item.height});
        placed[item.entry] = &result.texture->regions.back();
        result.texture->width = std::max(result.texture->width, x + item.width + padding);
        result.texture->height = std::max(result.texture->height, y + item.height + padding);
        x += item.width + padding;
        rowHeight = std::max(rowHeight, item.height);
    }

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        if (placed[i] == nullptr) {
            result.skin->SetAttachment(e.slotIndex, e.name, e.attachment);
            continue;
        }
        auto copy = std::static_pointer_cast<RegionAttachment>(e.attachment->Copy());
        copy->atlasPage = name;
        copy->atlasX = placed[i]->x;
        copy->atlasY = placed[i]->y;
        copy->SetShaderName(shaderName);
        result.skin->SetAttachment(e.slotIndex, e.name, std::move(copy));
    }

    result.material = std::make_shared<AtlasMaterial>();
    result.material->name = name;
    result.material->shaderName = std::move(shaderName);
    result.material->texture = result.texture;
    return result;
}

} // namespace engine::skeleton
