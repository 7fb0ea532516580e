// Vertex stage: applies the matrix Oc to the positions.
attribute vec4 xc;
uniform mat4 Oc;

void main()
{
	gl_Position = Oc * xc;
}
