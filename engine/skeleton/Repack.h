#pragma once

#include "engine/skeleton/SkeletonData.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::skeleton {

// One texture made at run time from the images of a skin's region attachments.
struct AtlasTexture {
    struct Region {
        int slotIndex = 0;
        std::string attachmentName;
        std::string spriteName;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<Region> regions;
};

// What draws a repacked skin: its shader and its one texture.
struct AtlasMaterial {
    std::string name;
    std::string shaderName;
    std::shared_ptr<const AtlasTexture> texture;
};

struct RepackedSkin {
    std::shared_ptr<Skin> skin;
    std::shared_ptr<AtlasMaterial> material;
    std::shared_ptr<AtlasTexture> texture;
};

// Packs the images of every region attachment of a skin into one texture of at most maxSize pixels a side,
// `padding` pixels apart, and makes a skin of that name whose regions are copies drawn from that texture.
// A region that cannot fit keeps its own image (and a log line says so).
RepackedSkin Repack(const Skin& source, std::string name, std::string shaderName, int maxSize = 1024,
                    int padding = 2);

} // namespace engine::skeleton
