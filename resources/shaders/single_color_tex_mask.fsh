// The drawing colour shaped by a texture's alpha.
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec4 S;

void main()
{
	gl_FragColor = vec4(S.rgb, S.a * texture2D(Nb, m).a);
}
