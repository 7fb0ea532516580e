// Vertex stage: passes the positions and three texture-coordinate sets through; positions arrive in clip space.
attribute vec4 xc;
attribute vec2 yc;
attribute vec2 Ac;
attribute vec2 Bc;
varying vec2 m;
varying vec2 Lb;
varying vec2 Mb;

void main()
{
	gl_Position = xc;
	m = yc;
	Lb = Ac;
	Mb = Bc;
}
