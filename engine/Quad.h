#pragma once
// Four doubles operated on together: the feedback pair and the frozen loop's pair, which run the same filters
// with the same coefficients. Written with GCC's vector extension, so the same code is four-wide where the
// processor has AVX and two SSE2 pairs where it has not; either way each lane rounds exactly as a scalar.

#include <emmintrin.h>

class Quad
{
public:
    typedef double Vector __attribute__((vector_size(32)));

    Quad() noexcept : v(Vector {0.0, 0.0, 0.0, 0.0}) {}
    Quad(double a, double b, double c, double d) noexcept : v(Vector {a, b, c, d}) {}
    explicit Quad(double all) noexcept : v(Vector {all, all, all, all}) {}
    explicit Quad(const Vector& packed) noexcept : v(packed) {}

    double operator[](int lane) const noexcept { return v[lane]; }
    // Constant lanes only: a lane picked at run time would keep the vector in memory for the whole function.
    void toLanes(double& a, double& b, double& c, double& d) const noexcept
    {
        a = v[0];
        b = v[1];
        c = v[2];
        d = v[3];
    }

    // Quads travel by reference: passing 32-byte vectors by value depends on the build's vector ABI.
    friend Quad operator+(const Quad& a, const Quad& b) noexcept { return Quad(a.v + b.v); }
    friend Quad operator-(const Quad& a, const Quad& b) noexcept { return Quad(a.v - b.v); }
    friend Quad operator*(const Quad& a, const Quad& b) noexcept { return Quad(a.v * b.v); }
    Quad& operator+=(const Quad& b) noexcept { return *this = *this + b; }
    Quad& operator-=(const Quad& b) noexcept { return *this = *this - b; }
    // With a constant in every lane.
    friend Quad operator+(double a, const Quad& b) noexcept { return Quad(a + b.v); }
    friend Quad operator-(double a, const Quad& b) noexcept { return Quad(a - b.v); }
    friend Quad operator-(const Quad& a, double b) noexcept { return Quad(a.v - b); }
    friend Quad operator*(double a, const Quad& b) noexcept { return Quad(a * b.v); }
    friend Quad operator*(const Quad& a, double b) noexcept { return Quad(a.v * b); }

    // std::min's and std::max's choices lane by lane (the first argument where neither is less).
    friend Quad least(const Quad& a, const Quad& b) noexcept { return Quad(b.v < a.v ? b.v : a.v); }
    friend Quad greatest(const Quad& a, const Quad& b) noexcept { return Quad(a.v < b.v ? b.v : a.v); }

    // Lanes 0 and 1, and lanes 2 and 3, as SSE2 pairs.
    __m128d low() const noexcept { return _mm_set_pd(v[1], v[0]); }
    __m128d high() const noexcept { return _mm_set_pd(v[3], v[2]); }

    Vector v;
};
