// Vertex stage: applies the matrix Oc to the positions and one texture-coordinate set.
attribute vec4 xc;
attribute vec2 yc;
uniform mat4 Oc;
varying vec2 m;

void main()
{
	gl_Position = Oc * xc;
	m = yc;
}
