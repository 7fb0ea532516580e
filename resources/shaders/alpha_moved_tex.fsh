// Draws a texture with its alpha taken from a point moved by n.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec2 n;
uniform vec4 S;

void main()
{
	gl_FragColor = vec4(texture2D(Nb, m).rgb, texture2D(Nb, m + n).a) * S;
}
