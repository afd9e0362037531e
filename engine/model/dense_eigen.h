// The module's dense eigenvalue and singular value decompositions, one
// wrapper for each of Eigen's solvers that it uses. Every wrapper first
// refuses a matrix that holds numbers that are not finite (Eigen's result is
// then undefined), then computes, asks the solver's info() and answers false
// with the reason when it did not succeed; on failure the outputs are
// cleared. The solvers are instantiated here once, not in every room that
// needs them (they are among the slowest templates to compile).
#pragma once

#include <Eigen/Core>
#include <complex>
#include <string>
#include <vector>

namespace engine {

using ComplexValues = std::vector<std::complex<double>>;

// The eigenvalues of a real square matrix (Eigen's EigenSolver through the
// real Schur form), in the solver's order: a complex pair as λ, then λ̄.
bool Eigenvalues(const Eigen::MatrixXd& A, ComplexValues& values, std::string& reason);

// The eigenvalues and eigenvectors of a real square matrix by the complex
// Schur form (ComplexEigenSolver): A V = V diag(values), the columns of V of
// unit norm.
bool EigenDecomposition(const Eigen::MatrixXd& A, ComplexValues& values, Eigen::MatrixXcd& vectors,
                        std::string& reason);

// The generalised eigenvalues of the real pencil A − λ E (square, of one
// size) by the QZ decomposition (GeneralizedEigenSolver): λᵢ = αᵢ / βᵢ with
// det(A − λᵢ E) = 0. βᵢ = 0 marks an infinite eigenvalue (E singular), which
// the pair keeps apart instead of dividing by zero.
bool GeneralizedEigenvalues(const Eigen::MatrixXd& A, const Eigen::MatrixXd& E,
                            ComplexValues& alphas, Eigen::VectorXd& betas, std::string& reason);

// Which singular vectors a decomposition also gives: full U (m × m), full V
// (n × n), or both.
enum SingularVectors : unsigned { kNoVectors = 0, kFullU = 1, kFullV = 2 };

struct SingularDecomposition {
  Eigen::VectorXd Values;  // σ₁ ≥ σ₂ ≥ … ≥ 0, min(m, n) of them
  Eigen::MatrixXd U;       // left singular vectors, when asked for
  Eigen::MatrixXd V;       // right singular vectors, when asked for
};

// M = U Σ Vᵀ by the two-sided Jacobi method (JacobiSVD), which is accurate in
// the small singular values that the rank decisions rest on.
bool SingularValues(const Eigen::MatrixXd& M, unsigned vectors, SingularDecomposition& out,
                    std::string& reason);

// The roots of Σ cᵢ sⁱ (coefficients in increasing degree, the highest one
// non-zero, degree 2 or more) as Eigen's PolynomialSolver finds them: the
// eigenvalues of the balanced companion matrix, with a root's imaginary part
// at rounding level dropped where the real part alone is as good a root.
bool CompanionRoots(const Eigen::VectorXd& increasing, ComplexValues& roots, std::string& reason);

// The same in extended precision (long double), for polynomials whose
// coefficients are formed from products of many factors (the analysis's
// crossover polynomials of degree up to 30).
using ExtendedValues = std::vector<std::complex<long double>>;
bool CompanionRoots(const Eigen::Matrix<long double, Eigen::Dynamic, 1>& increasing,
                    ExtendedValues& roots, std::string& reason);

}  // namespace engine
