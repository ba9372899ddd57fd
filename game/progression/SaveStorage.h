#pragma once

#include "engine/store/KeyValueStore.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The profile record in the key-value store: its Base64 text cut into pieces of 100 characters under
// "chunk_{0}", with the int "length" holding the number of pieces.
class SaveStorage {
public:
    static constexpr std::size_t PieceLength = 100;
    static constexpr std::string_view LengthKey = "length";
    // More pieces than a record can have: the reader's byte bound in Base64, in pieces.
    static constexpr int MaxPieces = 14000;

    static std::string PieceKey(std::size_t index);
    static int PieceCount(std::size_t textLength);

    // Stores "length", then every piece in order, then persists the store.
    static void WriteAll(engine::KeyValueStore& store, std::string_view text);

    // The joined text of the stored record, or none with the reason: no "length", a length that is
    // negative or beyond any record, or a missing piece.
    struct Stored {
        std::optional<std::string> text;
        std::string problem;
        bool present = false; // a "length" key exists
        // When the text cannot be joined: whatever pieces there are, in order, for recovery by hand.
        std::string salvage;
    };
    static Stored Read(const engine::KeyValueStore& store);

    // Keeps a record's text beside the store, as "store.unreadable-<unix time>.txt" in the data folder,
    // before whatever would lose it; logs where. None when it could not be written.
    static std::optional<std::filesystem::path> KeepAside(std::string_view text);
};

// Writes one record piece by piece, one step per frame: the first step stores "length" and piece 0, each
// later step the next piece, and the step after the last piece persists the store.
class PiecewiseWriter {
public:
    explicit PiecewiseWriter(std::string text);

    // True once the store has been persisted.
    bool Step(engine::KeyValueStore& store);
    bool Done() const { return done_; }

private:
    std::string text_;
    std::size_t pieces_;
    std::size_t next_ = 0;
    bool done_ = false;
};

} // namespace game
