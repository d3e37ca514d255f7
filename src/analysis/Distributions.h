#pragma once
// Distribution routines behind error bars, the cosinor's confidence region and its zero-amplitude test, and
// the significance of chi-square periodograms.
// Every routine returns NaN for arguments outside its domain and never throws; every iteration is bounded.

double LnGamma(double x);
double GammaFn(double x);
double BetaFn(double a, double b);

// The regularized incomplete beta function I_x(a, b); NaN for x outside [0, 1].
double IncompleteBeta(double a, double b, double x);
double BetaDensity(double a, double b, double x);
// The x with IncompleteBeta(a, b, x) = p; NaN unless a > 0, b > 0 and 0 <= p <= 1.
double InverseIncompleteBeta(double a, double b, double p);

double ErrorFn(double x);
// NaN for |y| >= 1.
double InverseErrorFn(double y);

double NormalQuantile(double p);
// NaN unless 0 <= p <= 1 and nu > 0; beyond 9999 degrees of freedom the normal quantile.
double StudentQuantile(double p, double nu);
// NaN unless 0 <= p <= 1, d1 > 0 and d2 > 0.
double FQuantile(double p, double d1, double d2);
// The probability that an F(d1, d2) variable exceeds x; 1 for x <= 0.
double FUpperTail(double x, double d1, double d2);

// The probability that a chi-square variable with nu degrees of freedom exceeds x; 1 for x <= 0, NaN unless
// nu > 0.
double ChiSquareUpperTail(double x, double nu);
// The x with P(X <= x) = p for X chi-square with nu degrees of freedom; NaN unless 0 <= p <= 1 and nu > 0.
double ChiSquareQuantile(double p, double nu);
