/*
 * Runs each decomposition on a solver local to the call and copies its results to the caller. The
 * outputs are emptied first, so a failed call leaves no old results behind; then the input is
 * checked, the solver runs, and its verdict is read before its results. The reason is written on
 * failure only, so it means something just after a false answer.
 */
#include "engine/model/dense_eigen.h"

#include <Eigen/Eigenvalues>
#include <Eigen/SVD>
#include <unsupported/Eigen/Polynomials>

#include "engine/model/model_texts.h"

namespace engine {

namespace {

// Eigen's polynomial solver computes and forgets its eigenvalue solver's
// verdict; a derived class can still ask for it.
template <typename Scalar>
class CheckedPolynomialSolver : public Eigen::PolynomialSolver<Scalar, Eigen::Dynamic> {
 public:
  explicit CheckedPolynomialSolver(const Eigen::Matrix<Scalar, Eigen::Dynamic, 1>& increasing)
      : Eigen::PolynomialSolver<Scalar, Eigen::Dynamic>(increasing) {}
  // The base constructor has already run the solver by now. It uses its eigenvalue solver from
  // degree 2 up only, so the callers must refuse fewer than three coefficients before they ask
  // here.
  bool Converged() const { return this->m_eigenSolver.info() == Eigen::Success; }
};

template <typename Matrix>
bool Finite(const Matrix& m, std::string& reason) {
  if (m.allFinite()) return true;
  reason = kDenseNotFinite;
  return false;
}

// Reads through data(), so the source must be an evaluated vector in contiguous storage, not an
// Eigen expression.
template <typename Vector>
void Assign(const Vector& from, ComplexValues& to) {
  to.assign(from.data(), from.data() + from.size());
}

}  // namespace

bool Eigenvalues(const Eigen::MatrixXd& A, ComplexValues& values, std::string& reason) {
  values.clear();
  if (A.rows() == 0) return true;
  if (!Finite(A, reason)) return false;
  Eigen::EigenSolver<Eigen::MatrixXd> es(A, false);
  if (es.info() != Eigen::Success) {
    reason = kEigenNoConvergence;
    return false;
  }
  Assign(es.eigenvalues(), values);
  return true;
}

bool EigenDecomposition(const Eigen::MatrixXd& A, ComplexValues& values, Eigen::MatrixXcd& vectors,
                        std::string& reason) {
  values.clear();
  vectors.resize(0, 0);
  if (A.rows() == 0) return true;
  if (!Finite(A, reason)) return false;
  Eigen::ComplexEigenSolver<Eigen::MatrixXd> es(A, true);
  if (es.info() != Eigen::Success) {
    reason = kEigenNoConvergence;
    return false;
  }
  Assign(es.eigenvalues(), values);
  vectors = es.eigenvectors();
  return true;
}

bool GeneralizedEigenvalues(const Eigen::MatrixXd& A, const Eigen::MatrixXd& E,
                            ComplexValues& alphas, Eigen::VectorXd& betas, std::string& reason) {
  alphas.clear();
  betas.resize(0);
  if (A.rows() == 0) return true;
  if (!Finite(A, reason) || !Finite(E, reason)) return false;
  Eigen::GeneralizedEigenSolver<Eigen::MatrixXd> qz(A, E, false);
  if (qz.info() != Eigen::Success) {
    reason = kPencilNoConvergence;
    return false;
  }
  Assign(qz.alphas(), alphas);
  betas = qz.betas();
  return true;
}

bool SingularValues(const Eigen::MatrixXd& M, unsigned vectors, SingularDecomposition& out,
                    std::string& reason) {
  out = SingularDecomposition();
  // With no entries there are no singular values, but the full bases still exist: a 3 × 0 matrix
  // gives U as the 3 × 3 identity and V as 0 × 0.
  if (M.size() == 0) {
    if (vectors & kFullU) out.U = Eigen::MatrixXd::Identity(M.rows(), M.rows());
    if (vectors & kFullV) out.V = Eigen::MatrixXd::Identity(M.cols(), M.cols());
    return true;
  }
  if (!Finite(M, reason)) return false;
  unsigned options = 0;
  if (vectors & kFullU) options |= Eigen::ComputeFullU;
  if (vectors & kFullV) options |= Eigen::ComputeFullV;
  Eigen::JacobiSVD<Eigen::MatrixXd> svd(M, options);
  if (svd.info() != Eigen::Success) {
    reason = kSvdNoConvergence;
    return false;
  }
  out.Values = svd.singularValues();
  // A factor that was not requested in the options must not be read from the solver; it stays
  // empty.
  if (vectors & kFullU) out.U = svd.matrixU();
  if (vectors & kFullV) out.V = svd.matrixV();
  return true;
}

bool CompanionRoots(const Eigen::VectorXd& increasing, ComplexValues& roots, std::string& reason) {
  roots.clear();
  if (!Finite(increasing, reason)) return false;
  // The size test stands first, so an empty vector is never indexed. The companion matrix is
  // formed by dividing by the last coefficient, hence the zero test. The coefficients 6, −5, 1
  // give the roots 2 and 3.
  if (increasing.size() < 3 || increasing(increasing.size() - 1) == 0) {
    reason = kCompanionDegree;
    return false;
  }
  CheckedPolynomialSolver<double> solver(increasing);
  if (!solver.Converged()) {
    reason = kEigenNoConvergence;
    return false;
  }
  Assign(solver.roots(), roots);
  return true;
}

bool CompanionRoots(const Eigen::Matrix<long double, Eigen::Dynamic, 1>& increasing,
                    ExtendedValues& roots, std::string& reason) {
  roots.clear();
  if (!Finite(increasing, reason)) return false;
  if (increasing.size() < 3 || increasing(increasing.size() - 1) == 0) {
    reason = kCompanionDegree;
    return false;
  }
  CheckedPolynomialSolver<long double> solver(increasing);
  if (!solver.Converged()) {
    reason = kEigenNoConvergence;
    return false;
  }
  // Assign fills double values only; the long double roots are copied directly.
  roots.assign(solver.roots().data(), solver.roots().data() + solver.roots().size());
  return true;
}

}  // namespace engine
