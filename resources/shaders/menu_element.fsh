// Draws an interface element texture tinted by the drawing colour.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec4 S;

void main()
{
	gl_FragColor = texture2D(Nb, m) * S;
}
