#include "game/progression/SaveStorage.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/store/AsideFile.h"

namespace game {
namespace {

void StorePiece(engine::KeyValueStore& store, std::string_view text, std::size_t index) {
    store.SetString(SaveStorage::PieceKey(index),
                    text.substr(index * SaveStorage::PieceLength, SaveStorage::PieceLength));
}

void Persist(engine::KeyValueStore& store) {
    if (!store.Save()) {
        engine::Log::Error("The profile record could not be written to disk; it stays in memory");
    }
}

// The pieces that exist, in order: up to the stated count when it is possible, else up to the first gap.
std::string Salvage(const engine::KeyValueStore& store, int pieces) {
    const bool countKnown = pieces >= 0 && pieces <= SaveStorage::MaxPieces;
    const int limit = countKnown ? pieces : SaveStorage::MaxPieces;
    std::string text;
    for (int i = 0; i < limit; ++i) {
        const std::string key = SaveStorage::PieceKey(static_cast<std::size_t>(i));
        if (store.HasKey(key)) {
            text += store.GetString(key);
        } else if (!countKnown) {
            break;
        }
    }
    return text;
}

} // namespace

std::string SaveStorage::PieceKey(std::size_t index) {
    return engine::Format("chunk_{0}", index);
}

int SaveStorage::PieceCount(std::size_t textLength) {
    return static_cast<int>((textLength + PieceLength - 1) / PieceLength);
}

void SaveStorage::WriteAll(engine::KeyValueStore& store, std::string_view text) {
    const int pieces = PieceCount(text.size());
    store.SetInt(LengthKey, pieces);
    for (int i = 0; i < pieces; ++i) {
        StorePiece(store, text, static_cast<std::size_t>(i));
    }
    Persist(store);
}

SaveStorage::Stored SaveStorage::Read(const engine::KeyValueStore& store) {
    Stored stored;
    if (!store.HasKey(LengthKey)) {
        stored.problem = "no record is stored";
        return stored;
    }
    stored.present = true;
    const int pieces = store.GetInt(LengthKey, -1);
    if (pieces < 0 || pieces > MaxPieces) {
        stored.problem = engine::Format("the stored piece count {0} is impossible", pieces);
        stored.salvage = Salvage(store, pieces);
        return stored;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(pieces) * PieceLength);
    for (int i = 0; i < pieces; ++i) {
        const std::string key = PieceKey(static_cast<std::size_t>(i));
        if (!store.HasKey(key)) {
            stored.problem = engine::Format("piece {0} of {1} is missing", i, pieces);
            stored.salvage = Salvage(store, pieces);
            return stored;
        }
        text += store.GetString(key);
    }
    stored.text = std::move(text);
    return stored;
}

std::optional<std::filesystem::path> SaveStorage::KeepAside(std::string_view text) {
    const auto target =
        engine::KeepTextAside(engine::Application::DataFolder(), "store.unreadable-", ".txt", text);
    if (!target) {
        engine::Log::Error("The profile record could not be kept aside");
        return std::nullopt;
    }
    engine::Log::Warning(engine::Format("The profile record was kept in {0}", target->string()));
    return target;
}

PiecewiseWriter::PiecewiseWriter(std::string text)
    : text_(std::move(text)), pieces_(static_cast<std::size_t>(SaveStorage::PieceCount(text_.size()))) {}

bool PiecewiseWriter::Step(engine::KeyValueStore& store) {
    if (done_) {
        return true;
    }
    if (next_ == 0) {
        store.SetInt(SaveStorage::LengthKey, static_cast<int>(pieces_));
    }
    if (next_ < pieces_) {
        StorePiece(store, text_, next_);
        ++next_;
        return false;
    }
    // An empty text has no piece: its first step stores the count and persists in the next frame.
    if (next_ == 0 && pieces_ == 0) {
        next_ = 1;
        return false;
    }
    Persist(store);
    done_ = true;
    return true;
}

} // namespace game
