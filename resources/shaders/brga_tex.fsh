// Draws a texture whose red and blue channels are swapped (BGRA data).
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec4 S;

void main()
{
	gl_FragColor = texture2D(Nb, m).bgra * S;
}
