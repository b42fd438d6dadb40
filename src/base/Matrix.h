// Vectors and matrices of doubles indexed from 1, as the numerical routines use them. An index
// outside the array fails with subscript out of range (9), so a routine that reaches past the
// data it was given fails instead of reading memory that is not its own.
#pragma once

#include <initializer_list>
#include <vector>

#include "base/Errors.h"

namespace orvel {

class Vector {
  public:
    Vector() = default;
    // n elements 1..n, all 0; a negative n fails with subscript out of range.
    explicit Vector(int n) : v_(Checked(n), 0.0) {}
    Vector(std::initializer_list<double> values) : v_(values) {}

    int size() const { return static_cast<int>(v_.size()); }
    double& operator()(int i) { return v_[Index(i)]; }
    double operator()(int i) const { return v_[Index(i)]; }
    const std::vector<double>& values() const { return v_; }
    bool operator==(const Vector&) const = default;

  private:
    static std::size_t Checked(int n) {
        if (n < 0) Raise(err::SubscriptOutOfRange);
        return static_cast<std::size_t>(n);
    }
    std::size_t Index(int i) const {
        if (i < 1 || i > size()) Raise(err::SubscriptOutOfRange);
        return static_cast<std::size_t>(i - 1);
    }
    std::vector<double> v_;
};

class Matrix {
  public:
    Matrix() = default;
    // rows x cols elements (1..rows, 1..cols), all 0.
    Matrix(int rows, int cols) : rows_(rows), cols_(cols) {
        if (rows < 0 || cols < 0) Raise(err::SubscriptOutOfRange);
        m_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), 0.0);
    }

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    double& operator()(int r, int c) { return m_[Index(r, c)]; }
    double operator()(int r, int c) const { return m_[Index(r, c)]; }

  private:
    std::size_t Index(int r, int c) const {
        if (r < 1 || r > rows_ || c < 1 || c > cols_) Raise(err::SubscriptOutOfRange);
        return static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>(c - 1);
    }
    int rows_ = 0, cols_ = 0;
    std::vector<double> m_;
};

}  // namespace orvel
