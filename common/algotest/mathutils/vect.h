// Plain two-, three- and four-component vectors.
#pragma once

template <class T>
struct vect2 {
  T x, y;
};

template <class T>
struct vect3 {
  T x, y, z;
};

template <class T>
struct vect4 {
  T x, y, z, w;
};
