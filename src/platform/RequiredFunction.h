#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

// A function that a row of a table must hold. It is made only while the program is built, from a
// function or a lambda without captures, never from a null pointer, and it has no empty state: a
// row that leaves it out, or gives it null, does not build, so a call through it never meets null.
template <typename Signature>
class RequiredFunction;

template <typename Result, typename... Args>
class RequiredFunction<Result(Args...)>
{
public:
    using Pointer = Result (*)(Args...);

    template <typename Function>
    requires std::convertible_to<Function, Pointer>
    consteval RequiredFunction(Function function) : m_function(function)
    {
        // Not a constant expression, so a null function stops the build here.
        if (m_function == nullptr)
            throw "a required function is null";
    }
    RequiredFunction(std::nullptr_t) = delete;

    Result operator()(Args... args) const { return m_function(std::forward<Args>(args)...); }

private:
    Pointer m_function;
};
