// The progress word of a store purchase record: status = 100 x the store
// digit + the backend digit. The writers pass one value: above 100 it sets the
// store digit (100, 200, 300), up to 100 the backend digit (1..8); 308, store
// consumed and backend marked used, is the end of a record.
#pragma once

#include <optional>

namespace app::network::purchase {

// Backend digit
inline constexpr int CREATED = 0;       // order made, not paid yet
inline constexpr int PAID = 1;          // to verify with the backend
inline constexpr int VERIFYING = 2;     // verification in flight
inline constexpr int VERIFIED = 3;      // to credit on the game server
inline constexpr int CREDITING = 4;     // credit in flight
inline constexpr int CREDITED = 5;      // the used-mark follows at once
inline constexpr int MARK_AGAIN = 6;    // the used-mark failed: to mark again
inline constexpr int MARKING = 7;       // used-mark in flight
inline constexpr int MARKED_USED = 8;   // marked used on the backend

// Store digit, as written (x 100)
inline constexpr int STORE_TO_CONSUME = 100;
inline constexpr int STORE_CONSUMING = 200;  // in flight, or failed in this run
inline constexpr int STORE_CONSUMED = 300;

inline constexpr int FINISHED = 308;  // consumed and marked used: the record leaves the table

[[nodiscard]] constexpr int storeDigit(int status) { return status / 100; }
[[nodiscard]] constexpr int backendDigit(int status) { return status % 10; }

/// The status after writing `value` over `current` (nothing: a new record takes `value`).
[[nodiscard]] constexpr int compose(std::optional<int> current, int value) {
    if (!current) return value;
    if (value > 100) return value + *current % 10;
    return value + 100 * (*current / 100);
}

/// The digit a run cut off in flight resumes from at the next start: 2 to 1, 4 to 3,
/// 7 to 6, and the store's 2 to 1; other statuses stay.
[[nodiscard]] constexpr int resumed(int status) {
    int store = storeDigit(status);
    int backend = backendDigit(status);
    if (backend == VERIFYING || backend == CREDITING || backend == MARKING) --backend;
    if (store == 2) store = 1;
    return 100 * store + backend;
}

}  // namespace app::network::purchase
