// A textured band whose texture repeats along u; n maps one repetition onto the used part of a power-of-two texture.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec2 n;
uniform vec4 S;

void main()
{
	gl_FragColor = texture2D(Nb, vec2(fract(m.x) * n.x, m.y * n.y)) * S;
}
