// Mixes a texture with the fog colour S by Zb along a linear gradient (point D, direction n / width).
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform float Zb;
uniform vec4 S;
uniform vec2 D;
uniform vec2 n;

float lineGradient(vec2 p)
{
	return clamp(dot(p - D, n), 0.0, 1.0);
}

void main()
{
	vec4 c = texture2D(Nb, m);
	gl_FragColor = vec4(mix(c.rgb, S.rgb, Zb * S.a * lineGradient(m)), c.a);
}
