#pragma once
// Sets a global for one test and puts the old value back at its end.
#include <utility>

template <typename T>
class ScopedValue {
public:
    ScopedValue(T& target, T value) : m_target(target), m_old(std::move(target)) { m_target = std::move(value); }
    ~ScopedValue() { m_target = std::move(m_old); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& m_target;
    T m_old;
};
