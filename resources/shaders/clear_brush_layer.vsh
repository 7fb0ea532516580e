// Vertex stage: passes the positions through; positions arrive in clip space.
attribute vec4 xc;

void main()
{
	gl_Position = xc;
}
