#pragma once
// Four doubles operated on together: the feedback pair and the frozen loop's pair, which run the same filters
// with the same coefficients. Written with GCC's vector extension, so the same code is four-wide where the
// processor has AVX and two SSE2 pairs where it has not; either way each lane rounds exactly as a scalar.

class Quad
{
public:
    typedef double Vector __attribute__((vector_size(32)));

    Quad() noexcept : v(Vector {0.0, 0.0, 0.0, 0.0}) {}
    Quad(double a, double b, double c, double d) noexcept : v(Vector {a, b, c, d}) {}
    explicit Quad(double all) noexcept : v(Vector {all, all, all, all}) {}
    explicit Quad(const Vector& packed) noexcept : v(packed) {}

    double operator[](int lane) const noexcept { return v[lane]; }

    // Quads travel by reference: passing 32-byte vectors by value depends on the build's vector ABI.
    friend Quad operator+(const Quad& a, const Quad& b) noexcept { return Quad(a.v + b.v); }
    friend Quad operator-(const Quad& a, const Quad& b) noexcept { return Quad(a.v - b.v); }
    friend Quad operator*(const Quad& a, const Quad& b) noexcept { return Quad(a.v * b.v); }
    Quad& operator+=(const Quad& b) noexcept { return *this = *this + b; }
    Quad& operator-=(const Quad& b) noexcept { return *this = *this - b; }

    // Hard clip to -1..1, as the SSE2 max and min do it (a NaN lane becomes -1).
    friend Quad clipUnit(const Quad& x) noexcept
    {
        const Vector low = x.v > -1.0 ? x.v : Vector {-1.0, -1.0, -1.0, -1.0};
        return Quad(low < 1.0 ? low : Vector {1.0, 1.0, 1.0, 1.0});
    }

    Vector v;
};
