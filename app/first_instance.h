#pragma once
// Only one copy of Plavona runs at a time: a second copy says so and ends.
class SingleInstance;

// True when `instance` is the first copy (it keeps the lock). Otherwise shows "Plavona is already
// running!" and returns false.
bool IsFirstInstance(SingleInstance& instance);
