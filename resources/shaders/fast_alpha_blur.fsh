// Vertical pass of a 5-tap binomial blur of the alpha channel (n is one texel).
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec2 n;
uniform vec4 S;

void main()
{
	vec2 offset = vec2(0.0, n.y);
	float a = texture2D(Nb, m).a * 0.375;
	a += (texture2D(Nb, m + offset).a + texture2D(Nb, m - offset).a) * 0.25;
	a += (texture2D(Nb, m + 2.0 * offset).a + texture2D(Nb, m - 2.0 * offset).a) * 0.0625;
	gl_FragColor = vec4(texture2D(Nb, m).rgb, a) * S;
}
