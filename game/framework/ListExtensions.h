#pragma once

#include "game/framework/SeededRandom.h"
#include "game/framework/Zub2RandomUtilities.h"

#include <array>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace game {

// Helpers over lists and two-dimensional grids.
class ListExtensions {
public:
    template <class In, class Out> using FuncCallback = std::function<Out(const In&)>;

    // Bounds test of a grid indexed [first, second]: a grid with GetLength(dimension), or a list of
    // columns.
    template <class Grid> static bool ContainsIndicies(const Grid& grid, long long first, long long second) {
        if (first < 0 || second < 0) {
            return false;
        }
        if constexpr (requires { grid.GetLength(0); }) {
            return first < static_cast<long long>(grid.GetLength(0)) &&
                   second < static_cast<long long>(grid.GetLength(1));
        } else {
            return first < static_cast<long long>(std::size(grid)) &&
                   second < static_cast<long long>(std::size(grid[static_cast<std::size_t>(first)]));
        }
    }

    // A uniformly chosen element, or the default value for an empty list. The index is drawn first in
    // every case, which draws nothing for fewer than two elements.
    template <class List> static auto RandomElement(const List& list, SeededRandom& random) {
        using T = std::decay_t<decltype(list[0])>;
        const int index = random.Next(0, static_cast<int>(std::size(list)));
        if (std::size(list) == 0) {
            return T{};
        }
        return T(list[static_cast<std::size_t>(index)]);
    }
    template <class List> static auto RandomElement(const List& list) {
        return RandomElement(list, Zub2RandomUtilities::SharedRandom());
    }

    // The index of the first element equal to value, or -1.
    template <class List, class V> static int IndexOf(const List& list, const V& value) {
        for (std::size_t i = 0; i < std::size(list); ++i) {
            if (list[i] == value) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    template <class List, class V> static bool Contains(const List& list, const V& value) {
        return IndexOf(list, value) != -1;
    }

    template <class T, class Mapping> static auto Map(const std::vector<T>& list, Mapping mapping) {
        std::vector<std::decay_t<std::invoke_result_t<Mapping&, const T&>>> mapped;
        mapped.reserve(list.size());
        for (const T& element : list) {
            mapped.push_back(mapping(element));
        }
        return mapped;
    }
    template <class T, std::size_t N, class Mapping>
    static auto Map(const std::array<T, N>& array, Mapping mapping) {
        std::array<std::decay_t<std::invoke_result_t<Mapping&, const T&>>, N> mapped{};
        for (std::size_t i = 0; i < N; ++i) {
            mapped[i] = mapping(array[i]);
        }
        return mapped;
    }

    template <class List, class V> static int Count(const List& list, const V& value) {
        int count = 0;
        for (const auto& element : list) {
            count += element == value ? 1 : 0;
        }
        return count;
    }

    // Fisher-Yates on the shared generator: count - 1 draws, none for fewer than two elements.
    template <class List> static void Shuffle(List& list) {
        SeededRandom& random = Zub2RandomUtilities::SharedRandom();
        int n = static_cast<int>(std::size(list));
        while (n > 1) {
            const int k = random.Next(0, n);
            --n;
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }
};

} // namespace game
