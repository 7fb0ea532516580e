// Fills with the drawing colour.
precision mediump float;

uniform vec4 S;

void main()
{
	gl_FragColor = S;
}
