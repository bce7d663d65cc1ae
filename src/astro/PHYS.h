// Phase, elongation and magnitudes. r: object-Sun, R: Earth-Sun, delta: object-Earth, AU.
#pragma once

double CALCPHASE(double r, double R, double delta);
double CALCPHASEANGLE(double r, double R, double delta);
double CALCELONGATION(double r, double R, double delta);
double COMETMAGNITUDE(double delta, double r, double H, double n);
double ASTEROIDMAGNITUDE(double delta, double r, double beta, double H, double G);
