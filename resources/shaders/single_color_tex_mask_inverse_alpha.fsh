// The drawing colour shaped by a texture's inverted alpha.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec4 S;

void main()
{
	gl_FragColor = vec4(S.rgb, S.a * (1.0 - texture2D(Nb, m).a));
}
