// Tyre forces and wheel spin in substeps, one wheel at a time or one car's wheels in lanes,
// and the friction curve.
#include "platform/physics/WheelModel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace vg {
namespace {
float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }
float Tiny(float v) { return std::fabs(v) < 1e-5f ? 0.0f : v; }
}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
  const float s = std::fabs(slip);
  float v;
  if (extremumSlip <= 0) {
    v = s <= 0 ? 0 : extremumValue;
  } else if (s < extremumSlip) {
    const float t = s / extremumSlip;
    v = extremumValue * t * (2 - t);
  } else if (s < asymptoteSlip) {
    const float u = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    v = extremumValue + (asymptoteValue - extremumValue) * (3 * u * u - 2 * u * u * u);
  } else {
    v = asymptoteValue;
  }
  return v * stiffness;
}

namespace {
// atan to float precision (within 2 ulp) without the library's general path: the argument is
// folded below tan(π/8) and a short odd polynomial does the rest.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTanPi8 = 0.414213562f, kTan3Pi8 = 2.414213562f;
constexpr float kAtan1 = 8.05374449538e-2f, kAtan2 = 1.38776856032e-1f, kAtan3 = 1.99777106478e-1f,
                kAtan4 = 3.33329491539e-1f;
float Atan(float x) {
  const float a = std::fabs(x);
  float base = 0, t = a;
  if (a > kTan3Pi8) {
    base = kPi / 2;
    t = -1.0f / a;
  } else if (a > kTanPi8) {
    base = kPi / 4;
    t = (a - 1.0f) / (a + 1.0f);
  }
  const float z = t * t;
  const float p = (((kAtan1 * z - kAtan2) * z + kAtan3) * z - kAtan4) * z * t + t;
  return std::copysign(base + p, x);
}

// A friction curve with its divisions done once per step: the substeps only multiply.
struct Curve {
  float slip, value, asymptoteSlip, asymptoteValue, perSlip, perSpan;
  Curve(const WheelFrictionCurve& c, float load)
      : slip(c.extremumSlip),
        value(c.extremumValue * c.stiffness * load),
        asymptoteSlip(c.asymptoteSlip),
        asymptoteValue(c.asymptoteValue * c.stiffness * load),
        perSlip(c.extremumSlip > 0 ? 1.0f / c.extremumSlip : 0.0f),
        perSpan(c.asymptoteSlip > c.extremumSlip ? 1.0f / (c.asymptoteSlip - c.extremumSlip) : 0.0f) {}
  // The force at |s|, the load included; as WheelFrictionCurve::Evaluate.
  float Force(float s) const {
    s = std::fabs(s);
    if (slip <= 0) return s <= 0 ? 0 : value;
    if (s < slip) {
      const float t = s * perSlip;
      return value * t * (2 - t);
    }
    if (s < asymptoteSlip) {
      const float u = (s - slip) * perSpan;
      return value + (asymptoteValue - value) * (u * u * (3 - 2 * u));
    }
    return asymptoteValue;
  }
};

// Mass that a longitudinal impulse at the contact sees when the wheel may spin: the quarter
// body against the wheel's inertia.
float ReducedMass(float m, float r, float inertia) { return 1.0f / (1.0f / m + r * r / inertia); }
// The curve's steepest rise per unit of slip (at zero slip), stiffness included.
float Steepest(const WheelFrictionCurve& c) {
  return c.extremumSlip > 0 ? 2 * c.extremumValue * c.stiffness / c.extremumSlip
                            : std::numeric_limits<float>::infinity();
}
// Of the extremum slip, where the tyre counts as working at its peak.
constexpr float kNearPeak = 1.0f;
}  // namespace

float WheelModel::ForwardSlip(float vx, float omega, float radius) {
  const float wr = omega * radius;
  return Tiny((wr - vx) / (std::max(std::fabs(vx), std::fabs(wr)) + 0.1f));
}

float WheelModel::SidewaysSlip(float vx, float vy) { return Tiny(Atan(vy / (std::fabs(vx) + 1.0f))); }

int WheelModel::Substeps(const Input& in) {
  if (!(in.load > 0)) return 1;  // in the air only the spin moves, and it is not stiff
  const float inertia = std::max(in.inertia, 1e-4f);
  const float m = std::max(in.quarterMass, 1e-3f);
  const float r = in.radius;
  // Near its peak the tyre's force no longer follows the slip in proportion, and past it the
  // slip runs away: there the substeps follow it closely.
  // (|atan q| <= |q|: the slip angle is only worked out when its tangent could pass the peak.)
  const float peakAngle = kNearPeak * in.sideways.extremumSlip;
  if (std::fabs(ForwardSlip(in.vx, in.omega, r)) > kNearPeak * in.forward.extremumSlip ||
      (std::fabs(in.vy / (std::fabs(in.vx) + 1.0f)) > peakAngle && std::fabs(SidewaysSlip(in.vx, in.vy)) > peakAngle))
    return kSubsteps;
  const float rolling = std::max(std::fabs(in.vx), std::fabs(in.omega * r)) + 0.1f;
  // Rates (1/s) at which the tyre's force takes each slip away: the forward slip against the
  // reduced mass, the slip angle against the quarter body. A substep takes at most all of it.
  const float along = in.load * Steepest(in.forward) / ReducedMass(m, r, inertia) / rolling;
  const float across = in.load * Steepest(in.sideways) / m / (std::fabs(in.vx) + 1.0f);
  // The slip that the motor and the brake alone would add in a step, in half extremum slips:
  // a substep must not carry the tyre more than half way to its peak before its force
  // answers, so that the slip it reports stays near the one it holds.
  const float torque = (std::fabs(in.motorTorque) + std::fabs(in.brakeTorque)) * r / inertia / rolling /
                       std::max(0.5f * in.forward.extremumSlip, 1e-3f);
  const float need = std::ceil(std::max(std::max(along, across) * in.dt, torque * in.dt));
  return std::isnan(need) || need >= kSubsteps ? kSubsteps : std::max(1, static_cast<int>(need));
}

namespace {
// What a step's substeps share, worked out once.
struct Step {
  int n;
  float h, m, r, reduced, peakLoad, perMass, perInertia, perStep, brake;
  Curve forward, sideways;
  explicit Step(const WheelModel::Input& in)
      : n(in.substeps > 0 ? std::min(in.substeps, WheelModel::kSubsteps) : WheelModel::Substeps(in)),
        h(in.dt / static_cast<float>(n)),
        m(std::max(in.quarterMass, 1e-3f)),
        r(in.radius),
        reduced(ReducedMass(m, r, std::max(in.inertia, 1e-4f))),
        peakLoad(std::max(in.forward.extremumValue * in.forward.stiffness,
                          in.sideways.extremumValue * in.sideways.stiffness) * in.load),
        perMass(h / m),
        perInertia(h / std::max(in.inertia, 1e-4f)),
        perStep(1.0f / h),
        brake(std::max(0.0f, in.brakeTorque) * perInertia),
        forward(in.forward, in.load),
        sideways(in.sideways, in.load) {}
};
}  // namespace

WheelModel::Output WheelModel::Solve(const Input& in) {
  Output out;
  const Step step(in);
  const int n = step.n;
  const float h = step.h, m = step.m, r = step.r, reduced = step.reduced, peakLoad = step.peakLoad;
  const float perMass = step.perMass, perInertia = step.perInertia, perStep = step.perStep, brake = step.brake;
  const Curve& forward = step.forward;
  const Curve& sideways = step.sideways;
  float vx = in.vx, vy = in.vy, omega = in.omega;
  float sumX = 0, sumY = 0;
  for (int i = 0; i < n; ++i) {
    float fx = 0, fy = 0;
    if (in.load > 0) {
      vx += in.ax * h;  // the step's gravity arrives while the tyre works, not after it
      vy += in.ay * h;
      const float sx = ForwardSlip(vx, omega, r);
      const float sy = SidewaysSlip(vx, vy);
      out.forwardSlip = sx;
      out.sidewaysSlip = sy;
      fx = Sign(sx) * forward.Force(sx);
      fy = -Sign(sy) * sideways.Force(sy);
      const float f2 = fx * fx + fy * fy;
      if (f2 > peakLoad * peakLoad) {
        const float k = peakLoad / std::sqrt(f2);
        fx *= k;
        fy *= k;
      }
      // Never more than what cancels the sliding speed within the substep: no overshoot. A
      // wheel its brake holds still passes the push to the body alone; a free one also spins.
      const bool held = omega == 0 && in.brakeTorque >= std::fabs(fx) * r;
      const float mx = held ? m : reduced;
      const float maxX = mx * std::fabs(omega * r - vx) * perStep;
      const float maxY = m * std::fabs(vy) * perStep;
      fx = std::clamp(fx, -maxX, maxX);
      fy = std::clamp(fy, -maxY, maxY);
      vx += fx * perMass;
      vy += fy * perMass;
    }
    omega += (in.motorTorque - fx * r - in.dampingRate * omega) * perInertia;
    omega = std::fabs(omega) <= brake ? 0.0f : omega - Sign(omega) * brake;
    sumX += fx;
    sumY += fy;
  }
  out.fx = sumX / static_cast<float>(n);
  out.fy = sumY / static_cast<float>(n);
  out.omega = omega;
  if (in.load <= 0) out.forwardSlip = out.sidewaysSlip = 0;
  return out;
}

namespace {
// One float per wheel of a pass. Every operation below is the one the single-wheel solve does,
// in its order, lane by lane (IEEE arithmetic is exact per lane); its branches become masks.
// The helpers are always inlined, so that each copy of the loop below runs them in its own
// instruction set.
using Lanes = float __attribute__((vector_size(sizeof(float) * WheelModel::kLanes)));
using Mask = std::int32_t __attribute__((vector_size(sizeof(float) * WheelModel::kLanes)));

[[gnu::always_inline]] inline Lanes Splat(float v) {
  Lanes l{};
  for (int k = 0; k < WheelModel::kLanes; ++k) l[k] = v;
  return l;
}
[[gnu::always_inline]] inline Lanes Abs(Lanes v) { return std::bit_cast<Lanes>(std::bit_cast<Mask>(v) & 0x7fffffff); }
// The magnitude of `m` with the sign of `s`, as std::copysign.
[[gnu::always_inline]] inline Lanes CopySign(Lanes m, Lanes s) {
  return std::bit_cast<Lanes>((std::bit_cast<Mask>(m) & 0x7fffffff) | (std::bit_cast<Mask>(s) & ~0x7fffffff));
}
// 1, -1 or 0 (NaN included): the two masks never overlap, so their constants simply combine.
[[gnu::always_inline]] inline Lanes Sign(Lanes v) {
  const Mask one = std::bit_cast<Mask>(Splat(1)), minusOne = std::bit_cast<Mask>(Splat(-1));
  return std::bit_cast<Lanes>(((v > 0) & one) | ((v < 0) & minusOne));
}
[[gnu::always_inline]] inline Lanes Tiny(Lanes v) { return Abs(v) < 1e-5f ? Splat(0) : v; }
// std::max and std::clamp, NaN and signed zeros included.
[[gnu::always_inline]] inline Lanes Max(Lanes a, Lanes b) { return a < b ? b : a; }
[[gnu::always_inline]] inline Lanes Clamp(Lanes v, Lanes lo, Lanes hi) {
  const Lanes low = v < lo ? lo : v;
  return hi < low ? hi : low;
}
[[gnu::always_inline]] inline bool Any(Mask m) {
  const auto words = std::bit_cast<std::array<std::uint64_t, sizeof(Mask) / sizeof(std::uint64_t)>>(m);
  std::uint64_t any = 0;
  for (std::uint64_t w : words) any |= w;
  return any != 0;
}

[[gnu::always_inline]] inline Lanes Atan(Lanes x) {
  const Lanes a = Abs(x);
  const Mask far = a > kTan3Pi8, mid = a > kTanPi8;
  const Lanes base = far ? Splat(kPi / 2) : (mid ? Splat(kPi / 4) : Splat(0));
  // One division for both folds: -1 / a beyond tan(3π/8), (a - 1) / (a + 1) below it.
  const Lanes folded = (far ? Splat(-1.0f) : a - 1.0f) / (far ? a : a + 1.0f);
  const Lanes t = mid ? folded : a;
  const Lanes z = t * t;
  const Lanes p = (((kAtan1 * z - kAtan2) * z + kAtan3) * z - kAtan4) * z * t + t;
  return CopySign(base + p, x);
}

// Curve, one per lane.
struct CurveLanes {
  Lanes slip, value, asymptoteSlip, asymptoteValue, perSlip, perSpan;
  bool stepShaped = false;  // a lane's curve jumps to its peak at once (no extremum slip)
  [[gnu::always_inline]] Lanes Force(Lanes s) const {
    s = Abs(s);
    const Lanes t = s * perSlip;
    const Lanes rise = value * t * (2.0f - t);
    const Lanes u = (s - slip) * perSpan;
    const Lanes fall = value + (asymptoteValue - value) * (u * u * (3.0f - 2.0f * u));
    const Lanes curve = s < slip ? rise : (s < asymptoteSlip ? fall : asymptoteValue);
    if (!stepShaped) return curve;
    return slip <= 0 ? (s <= 0 ? Splat(0) : value) : curve;
  }
};

// Inlined into one copy per instruction set below.
[[gnu::always_inline]] inline void SolvePass(std::span<const WheelModel::Input> in, std::span<WheelModel::Output> out) {
  constexpr int kLanes = WheelModel::kLanes;
  // Spare lanes repeat the first wheel, so they compute nothing the real ones do not.
  std::array<const WheelModel::Input*, kLanes> input;
  for (std::size_t k = 0; k < input.size(); ++k) input[k] = &in[k < in.size() ? k : 0];
  // Each input field, one lane per wheel.
  const auto gather = [&](float WheelModel::Input::*field) {
    Lanes l{};
    for (int k = 0; k < kLanes; ++k) l[k] = input[k]->*field;
    return l;
  };
  const auto gatherCurve = [&](WheelFrictionCurve WheelModel::Input::*curve, float WheelFrictionCurve::*field) {
    Lanes l{};
    for (int k = 0; k < kLanes; ++k) l[k] = input[k]->*curve.*field;
    return l;
  };
  Mask fixedSteps{};
  for (int k = 0; k < kLanes; ++k) fixedSteps[k] = input[k]->substeps;
  Lanes vx = gather(&WheelModel::Input::vx), vy = gather(&WheelModel::Input::vy);
  Lanes omega = gather(&WheelModel::Input::omega);
  const Lanes ax = gather(&WheelModel::Input::ax), ay = gather(&WheelModel::Input::ay);
  const Lanes load = gather(&WheelModel::Input::load), r = gather(&WheelModel::Input::radius);
  const Lanes motorTorque = gather(&WheelModel::Input::motorTorque);
  const Lanes brakeTorque = gather(&WheelModel::Input::brakeTorque);
  const Lanes dampingRate = gather(&WheelModel::Input::dampingRate), dt = gather(&WheelModel::Input::dt);
  const Lanes inertia = Max(gather(&WheelModel::Input::inertia), Splat(1e-4f));
  const Lanes m = Max(gather(&WheelModel::Input::quarterMass), Splat(1e-3f));
  using C = WheelFrictionCurve;
  const Lanes fSlip = gatherCurve(&WheelModel::Input::forward, &C::extremumSlip);
  const Lanes fValue = gatherCurve(&WheelModel::Input::forward, &C::extremumValue);
  const Lanes fStiffness = gatherCurve(&WheelModel::Input::forward, &C::stiffness);
  const Lanes sSlip = gatherCurve(&WheelModel::Input::sideways, &C::extremumSlip);
  const Lanes sValue = gatherCurve(&WheelModel::Input::sideways, &C::extremumValue);
  const Lanes sStiffness = gatherCurve(&WheelModel::Input::sideways, &C::stiffness);
  const Lanes reduced = 1.0f / (1.0f / m + r * r / inertia);

  // Substeps, lane by lane: ceil's count is the number of whole substeps the need passes.
  Mask steps;
  {
    const Lanes inf = Splat(std::numeric_limits<float>::infinity());
    const Lanes peakAngle = kNearPeak * sSlip;
    const Lanes wr = omega * r;
    const Lanes tangent = vy / (Abs(vx) + 1.0f);
    const Mask nearPeak = (Abs(Tiny((wr - vx) / (Max(Abs(vx), Abs(wr)) + 0.1f))) > kNearPeak * fSlip) |
                          ((Abs(tangent) > peakAngle) & (Abs(Tiny(Atan(tangent))) > peakAngle));
    const Lanes rolling = Max(Abs(vx), Abs(omega * r)) + 0.1f;
    const Lanes steepForward = fSlip > 0 ? 2 * fValue * fStiffness / fSlip : inf;
    const Lanes steepSideways = sSlip > 0 ? 2 * sValue * sStiffness / sSlip : inf;
    const Lanes along = load * steepForward / reduced / rolling;
    const Lanes across = load * steepSideways / m / (Abs(vx) + 1.0f);
    const Lanes torque = (Abs(motorTorque) + Abs(brakeTorque)) * r / inertia / rolling / Max(0.5f * fSlip, Splat(1e-3f));
    const Lanes need = Max(Max(along, across) * dt, torque * dt);
    Mask count = Mask{} + 1;
    for (int k = 1; k < WheelModel::kSubsteps; ++k) count -= need > static_cast<float>(k);
    const Mask all = Mask{} + WheelModel::kSubsteps;
    const Mask tyre = nearPeak | (need != need) ? all : count;
    const Mask model = load > 0 ? tyre : Mask{} + 1;
    steps = fixedSteps > 0 ? (fixedSteps < all ? fixedSteps : all) : model;
  }
  int most = 0;
  for (int k = 0; k < kLanes; ++k) most = std::max(most, static_cast<int>(steps[k]));
  const Lanes h = dt / __builtin_convertvector(steps, Lanes);
  const Lanes peakLoad = Max(fValue * fStiffness, sValue * sStiffness) * load;
  const Lanes perMass = h / m, perInertia = h / inertia, perStep = 1.0f / h;
  const Lanes brake = Max(Splat(0), brakeTorque) * perInertia;
  const auto curve = [&](WheelFrictionCurve WheelModel::Input::*c, Lanes slip, Lanes value, Lanes stiffness) {
    CurveLanes lanes;
    lanes.slip = slip;
    lanes.value = value * stiffness * load;
    lanes.asymptoteSlip = gatherCurve(c, &C::asymptoteSlip);
    lanes.asymptoteValue = gatherCurve(c, &C::asymptoteValue) * stiffness * load;
    lanes.perSlip = slip > 0 ? 1.0f / slip : Splat(0);
    lanes.perSpan = lanes.asymptoteSlip > slip ? 1.0f / (lanes.asymptoteSlip - slip) : Splat(0);
    return lanes;
  };
  CurveLanes forward = curve(&WheelModel::Input::forward, fSlip, fValue, fStiffness);
  CurveLanes sideways = curve(&WheelModel::Input::sideways, sSlip, sValue, sStiffness);
  forward.stepShaped = Any(forward.slip <= 0);
  sideways.stepShaped = Any(sideways.slip <= 0);
  const Mask loaded = load > 0;
  const Lanes peakLoad2 = peakLoad * peakLoad;
  Lanes sumX = Splat(0), sumY = Splat(0), forwardSlip = Splat(0), sidewaysSlip = Splat(0);
  for (int i = 0; i < most; ++i) {
    const Mask active = steps > i;
    const Mask grounded = active & loaded;
    const Lanes gx = vx + ax * h, gy = vy + ay * h;
    const Lanes wr = omega * r;
    const Lanes sx = Tiny((wr - gx) / (Max(Abs(gx), Abs(wr)) + 0.1f));
    const Lanes sy = Tiny(Atan(gy / (Abs(gx) + 1.0f)));
    Lanes fx = Sign(sx) * forward.Force(sx);
    Lanes fy = -Sign(sy) * sideways.Force(sy);
    const Lanes f2 = fx * fx + fy * fy;
    const Mask over = f2 > peakLoad2;
    if (Any(over & grounded)) {
      Lanes root{};
      for (int k = 0; k < kLanes; ++k) root[k] = std::sqrt(f2[k]);
      const Lanes scale = peakLoad / root;
      fx = over ? fx * scale : fx;
      fy = over ? fy * scale : fy;
    }
    const Mask held = (omega == 0) & (brakeTorque >= Abs(fx) * r);
    const Lanes mx = held ? m : reduced;
    const Lanes maxX = mx * Abs(omega * r - gx) * perStep;
    const Lanes maxY = m * Abs(gy) * perStep;
    fx = Clamp(fx, -maxX, maxX);
    fy = Clamp(fy, -maxY, maxY);
    // A wheel in the air only spins, and a lane through its substeps takes no more. The
    // contact speeds of such lanes are never read again, and adding their zero force leaves
    // a sum as it is (it starts at +0, so it is never -0).
    fx = grounded ? fx : Splat(0);
    fy = grounded ? fy : Splat(0);
    vx = gx + fx * perMass;
    vy = gy + fy * perMass;
    forwardSlip = grounded ? sx : forwardSlip;
    sidewaysSlip = grounded ? sy : sidewaysSlip;
    Lanes spin = omega + (motorTorque - fx * r - dampingRate * omega) * perInertia;
    spin = Abs(spin) <= brake ? Splat(0) : spin - Sign(spin) * brake;
    omega = active ? spin : omega;
    sumX += fx;
    sumY += fy;
  }
  for (std::size_t k = 0; k < in.size(); ++k) {
    const float n = static_cast<float>(steps[k]);
    out[k] = {sumX[k] / n, sumY[k] / n, omega[k], forwardSlip[k], sidewaysSlip[k]};
  }
}


// On x86 the loop is also built for AVX, whose three-operand forms spare most of the register
// copies that the baseline's two-operand ones need. AVX has no fused multiply-add (never
// enable one here): each lane still rounds every operation as the single-wheel solve does.
void SolvePassBaseline(std::span<const WheelModel::Input> in, std::span<WheelModel::Output> out) { SolvePass(in, out); }
#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx")]] void SolvePassAvx(std::span<const WheelModel::Input> in, std::span<WheelModel::Output> out) {
  SolvePass(in, out);
}
bool HasAvx() { return __builtin_cpu_supports("avx"); }
#else
void SolvePassAvx(std::span<const WheelModel::Input> in, std::span<WheelModel::Output> out) { SolvePass(in, out); }
bool HasAvx() { return false; }
#endif
}  // namespace

void WheelModel::Solve(std::span<const Input> in, std::span<Output> out, InstructionSet set) {
  const bool avx = set == InstructionSet::Best && HasAvx();
  for (std::size_t first = 0; first < in.size(); first += kLanes) {
    const std::size_t count = std::min<std::size_t>(kLanes, in.size() - first);
    (avx ? SolvePassAvx : SolvePassBaseline)(in.subspan(first, count), out.subspan(first, count));
  }
}

}  // namespace vg
