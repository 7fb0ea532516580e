// Fills with the drawing colour (the vertex stage applies the matrix Oc).
precision mediump float;

uniform vec4 S;

void main()
{
	gl_FragColor = S;
}
