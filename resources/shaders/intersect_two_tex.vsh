// Vertex stage: passes the positions and two texture-coordinate sets through; positions arrive in clip space.
attribute vec4 xc;
attribute vec2 yc;
attribute vec2 Ac;
varying vec2 m;
varying vec2 Lb;

void main()
{
	gl_Position = xc;
	m = yc;
	Lb = Ac;
}
