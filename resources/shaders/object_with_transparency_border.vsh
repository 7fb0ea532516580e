// Vertex stage: passes the positions and one texture-coordinate set through; positions arrive in clip space.
attribute vec4 xc;
attribute vec2 yc;
varying vec2 m;

void main()
{
	gl_Position = xc;
	m = yc;
}
