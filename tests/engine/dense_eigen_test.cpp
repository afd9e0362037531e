// The dense decompositions: each answer checked against a property it must
// have (the characteristic polynomial vanishes at an eigenvalue, the
// decomposition rebuilds the matrix) or a closed form, and every wrapper
// refuses a matrix of numbers that are not finite with the same reason.
#include "engine/model/dense_eigen.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/model/model_texts.h"
#include "engine/model/polynomial.h"

namespace engine {
namespace {

using Complex = std::complex<double>;

ComplexValues Sorted(ComplexValues v) {
  std::sort(v.begin(), v.end(), [](Complex a, Complex b) {
    return a.real() != b.real() ? a.real() < b.real() : a.imag() < b.imag();
  });
  return v;
}

void ExpectSame(const ComplexValues& got, ComplexValues expected, double tol) {
  ComplexValues g = Sorted(got);
  expected = Sorted(expected);
  ASSERT_EQ(g.size(), expected.size());
  for (size_t i = 0; i < g.size(); ++i)
    EXPECT_LT(std::abs(g[i] - expected[i]), tol) << g[i] << " against " << expected[i];
}

Eigen::Matrix2d Rotation(double angle) {
  Eigen::Matrix2d r;
  r << std::cos(angle), -std::sin(angle), std::sin(angle), std::cos(angle);
  return r;
}

struct EigenCase {
  const char* Name;
  Eigen::MatrixXd A;
  ComplexValues Expected;
};

// Matrices whose eigenvalues are known in closed form: a triangular one (its
// diagonal), a rotation generator (±iω), the companion matrix of
// (s + 1)(s + 2)(s + 3) = s³ + 6s² + 11s + 6, and a similarity transform of a
// diagonal matrix (the same eigenvalues).
std::vector<EigenCase> EigenCases() {
  std::vector<EigenCase> cases;
  Eigen::MatrixXd tri(3, 3);
  tri << -1, 5, 7, 0, -2, 3, 0, 0, 4;
  cases.push_back({"triangular", tri, {-1.0, -2.0, 4.0}});
  Eigen::MatrixXd rot(2, 2);
  rot << 0, -3, 3, 0;
  cases.push_back({"rotation", rot, {Complex(0, 3), Complex(0, -3)}});
  Eigen::MatrixXd companion(3, 3);
  companion << 0, 1, 0, 0, 0, 1, -6, -11, -6;
  cases.push_back({"companion", companion, {-1.0, -2.0, -3.0}});
  Eigen::Matrix2d t;
  t << 2, 1, 1, 1;
  Eigen::MatrixXd similar = t * Eigen::Vector2d(-0.5, 7).asDiagonal() * t.inverse();
  cases.push_back({"similar", similar, {-0.5, 7.0}});
  return cases;
}

TEST(DenseEigen, EigenvaluesOfMatricesWithKnownSpectra) {
  for (const EigenCase& c : EigenCases()) {
    SCOPED_TRACE(c.Name);
    ComplexValues values;
    std::string reason;
    ASSERT_TRUE(Eigenvalues(c.A, values, reason)) << reason;
    // The solver's backward error is a few ε of ‖A‖; these spectra are well
    // conditioned, so the eigenvalues are as accurate.
    ExpectSame(values, c.Expected, 1e-12 * (1 + c.A.norm()));

    Eigen::MatrixXcd V;
    ASSERT_TRUE(EigenDecomposition(c.A, values, V, reason)) << reason;
    ExpectSame(values, c.Expected, 1e-12 * (1 + c.A.norm()));
    const Eigen::MatrixXcd Ac = c.A.cast<Complex>();
    for (Eigen::Index i = 0; i < V.cols(); ++i) {
      EXPECT_NEAR(V.col(i).norm(), 1.0, 1e-14);
      EXPECT_LT((Ac * V.col(i) - values[static_cast<size_t>(i)] * V.col(i)).norm(),
                1e-12 * (1 + c.A.norm()));
    }
  }
}

TEST(DenseEigen, AnEmptyMatrixHasNoEigenvalues) {
  ComplexValues values{1.0};
  Eigen::MatrixXcd V(1, 1);
  std::string reason;
  EXPECT_TRUE(Eigenvalues(Eigen::MatrixXd(0, 0), values, reason));
  EXPECT_TRUE(values.empty());
  EXPECT_TRUE(EigenDecomposition(Eigen::MatrixXd(0, 0), values, V, reason));
  EXPECT_EQ(V.size(), 0);
}

// Every wrapper answers false with one reason for a matrix that holds a NaN
// or an infinity, and leaves no stale answer behind.
TEST(DenseEigen, NumbersThatAreNotFiniteAreRefusedByEveryWrapper) {
  for (double bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    Eigen::MatrixXd M = Eigen::MatrixXd::Identity(3, 3);
    M(1, 2) = bad;
    ComplexValues values{1.0};
    Eigen::MatrixXcd V;
    Eigen::VectorXd betas;
    SingularDecomposition svd;
    std::string r1, r2, r3, r4, r5;
    EXPECT_FALSE(Eigenvalues(M, values, r1));
    EXPECT_TRUE(values.empty());
    EXPECT_FALSE(EigenDecomposition(M, values, V, r2));
    EXPECT_FALSE(GeneralizedEigenvalues(M, Eigen::MatrixXd::Identity(3, 3), values, betas, r3));
    EXPECT_FALSE(SingularValues(M, kFullU | kFullV, svd, r4));
    EXPECT_EQ(svd.Values.size(), 0);
    EXPECT_FALSE(CompanionRoots(Eigen::Vector3d(1, bad, 1), values, r5));
    for (const std::string* r : {&r1, &r2, &r3, &r4, &r5}) EXPECT_EQ(*r, kDenseNotFinite);
  }
}

// The pencil A − λE: with E = I the eigenvalues of A; with E singular an
// infinite eigenvalue (β = 0) beside the finite ones; a complex pair. Each
// finite λ = α/β is checked to make det(A − λE) vanish.
TEST(DenseEigen, GeneralizedEigenvaluesOfAPencil) {
  struct Case {
    const char* Name;
    Eigen::MatrixXd A, E;
    ComplexValues Finite;
    int Infinite;
  };
  Eigen::MatrixXd a1(2, 2), e2(3, 3), a2(3, 3), a3(2, 2), e3(2, 2);
  a1 << 1, 2, 3, 4;
  // det(A − λE) = (2 − λ)(3 − λ)·4 with E = diag(1, 1, 0).
  a2 << 2, 1, 0, 0, 3, 1, 0, 0, 4;
  e2 << 1, 0, 0, 0, 1, 0, 0, 0, 0;
  a3 << 0, -1, 1, 0;
  e3 << 2, 0, 0, 2;
  const double root33 = std::sqrt(33.0);
  const std::vector<Case> cases = {
      {"identity", a1, Eigen::MatrixXd::Identity(2, 2), {(5 - root33) / 2, (5 + root33) / 2}, 0},
      {"singular E", a2, e2, {2.0, 3.0}, 1},
      {"complex pair", a3, e3, {Complex(0, 0.5), Complex(0, -0.5)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ComplexValues alphas;
    Eigen::VectorXd betas;
    std::string reason;
    ASSERT_TRUE(GeneralizedEigenvalues(c.A, c.E, alphas, betas, reason)) << reason;
    ASSERT_EQ(alphas.size(), static_cast<size_t>(betas.size()));
    ComplexValues finite;
    int infinite = 0;
    for (size_t i = 0; i < alphas.size(); ++i) {
      const double beta = betas(static_cast<Eigen::Index>(i));
      if (std::abs(beta) <= 1e-14 * std::abs(alphas[i])) {
        ++infinite;
        continue;
      }
      const Complex lambda = alphas[i] / beta;
      finite.push_back(lambda);
      const Eigen::MatrixXcd pencil = c.A.cast<Complex>() - lambda * c.E.cast<Complex>();
      EXPECT_LT(std::abs(pencil.determinant()), 1e-12) << lambda;
    }
    EXPECT_EQ(infinite, c.Infinite);
    ExpectSame(finite, c.Finite, 1e-12);
  }
}

// M = U Σ Vᵀ built from two rotations and singular values far apart: the
// Jacobi method finds the small one to its own relative accuracy, and the
// vectors asked for are orthogonal and rebuild M.
TEST(DenseEigen, SingularValuesAndVectorsRebuildTheMatrix) {
  Eigen::MatrixXd U0 = Eigen::MatrixXd::Identity(3, 3);
  U0.topLeftCorner(2, 2) = Rotation(0.3);
  const Eigen::Matrix2d V0 = Rotation(-1.1);
  Eigen::MatrixXd S = Eigen::MatrixXd::Zero(3, 2);
  S(0, 0) = 5;
  S(1, 1) = 1e-9;
  const Eigen::MatrixXd M = U0 * S * V0.transpose();

  SingularDecomposition svd;
  std::string reason;
  ASSERT_TRUE(SingularValues(M, kFullU | kFullV, svd, reason)) << reason;
  ASSERT_EQ(svd.Values.size(), 2);
  EXPECT_NEAR(svd.Values(0), 5, 1e-14 * 5);
  // The small value is perturbed by the rounding of M's entries, ε·‖M‖.
  EXPECT_NEAR(svd.Values(1), 1e-9, 1e-15 * 5);
  ASSERT_EQ(svd.U.rows(), 3);
  ASSERT_EQ(svd.U.cols(), 3);
  ASSERT_EQ(svd.V.rows(), 2);
  EXPECT_LT((svd.U.transpose() * svd.U - Eigen::MatrixXd::Identity(3, 3)).norm(), 1e-14);
  EXPECT_LT((svd.V.transpose() * svd.V - Eigen::MatrixXd::Identity(2, 2)).norm(), 1e-14);
  Eigen::MatrixXd Sigma = Eigen::MatrixXd::Zero(3, 2);
  Sigma.diagonal() = svd.Values;
  EXPECT_LT((svd.U * Sigma * svd.V.transpose() - M).norm(), 1e-14 * 5);

  SingularDecomposition valuesOnly;
  ASSERT_TRUE(SingularValues(M, kNoVectors, valuesOnly, reason));
  EXPECT_EQ(valuesOnly.Values, svd.Values);
  EXPECT_EQ(valuesOnly.U.size(), 0);
  EXPECT_EQ(valuesOnly.V.size(), 0);
}

// Roots from the coefficients, highest first: the value of the polynomial at
// each root is at rounding level of its terms, trailing zeros give exact
// roots at 0, and a polynomial below degree 2 is no companion matrix's.
TEST(DenseEigen, PolynomialRootsMakeThePolynomialVanish) {
  // (s − 1)(s + 2)(s² + 2s + 5) s² = s⁶ + 3s⁵ + 5s⁴ + s³ − 10s².
  const std::vector<double> p = {1, 3, 5, 1, -10, 0, 0};
  std::vector<Complex> roots;
  double lead = 0;
  std::string reason;
  ASSERT_TRUE(PolynomialRoots(p, roots, lead, reason)) << reason;
  EXPECT_EQ(lead, 1);
  ExpectSame(roots, {1.0, -2.0, Complex(-1, 2), Complex(-1, -2), 0.0, 0.0}, 1e-12);
  EXPECT_EQ(std::count(roots.begin(), roots.end(), Complex(0.0)), 2);

  ComplexValues none;
  EXPECT_FALSE(CompanionRoots(Eigen::Vector2d(1, 1), none, reason));
  EXPECT_EQ(reason, kCompanionDegree);
  EXPECT_FALSE(CompanionRoots(Eigen::Vector3d(1, 1, 0), none, reason));
}

}  // namespace
}  // namespace engine
